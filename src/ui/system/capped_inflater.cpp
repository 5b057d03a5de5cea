// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/system/capped_inflater.h"

#include <QScopeGuard>

#include <array>
#include <limits>

#include <zlib.h>

namespace sorvane {
namespace {

// A gzip or a zlib header, told apart by zlib itself.
constexpr int gzipOrZlibWindow = 15 + 32;

}  // namespace

// Inflates through a fixed 64 KiB chunk and appends each piece only after checking the running
// total, which spans all gzip members. `inflated` is cleared first, so it must not be the buffer
// that `compressed` views.
CappedInflater::Result CappedInflater::inflate(QByteArrayView compressed, qint64 cap, QByteArray& inflated) {
    inflated.clear();
    // zlib counts its input in a uInt; a longer size would be cut short by the cast below.
    if (compressed.size() > std::numeric_limits<uInt>::max()) return Result::tooLarge;
    z_stream stream{};
    if (::inflateInit2(&stream, gzipOrZlibWindow) != Z_OK) return Result::damaged;
    const auto release = qScopeGuard([&] { ::inflateEnd(&stream); });
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::array<char, 64 * 1024> chunk{};
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        const int status = ::inflate(&stream, Z_NO_FLUSH);
        const qsizetype produced = static_cast<qsizetype>(chunk.size() - stream.avail_out);
        // With a cap of 100000, a first chunk of 65536 is kept; a second full one would make
        // 131072 and is rejected before it is appended.
        if (inflated.size() + produced > cap) {
            inflated.clear();
            return Result::tooLarge;
        }
        inflated.append(chunk.data(), produced);
        if (status == Z_STREAM_END) {
            if (stream.avail_in == 0) return Result::inflated;
            // Another gzip member follows.
            if (::inflateReset(&stream) == Z_OK) continue;
        }
        // Input that runs out early makes no further progress, which zlib reports as Z_BUF_ERROR,
        // so it ends here instead of looping.
        if (status != Z_OK) {
            // Bad data, or the input ended before the stream did.
            inflated.clear();
            return Result::damaged;
        }
    }
}

}  // namespace sorvane
