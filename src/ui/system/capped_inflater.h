// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Inflates a compressed network answer into at most a given number of bytes, so an answer that
// expands without bound (a compression bomb) stops at the cap instead of filling memory.
#include <QByteArray>
#include <QByteArrayView>

namespace sorvane {

class CappedInflater {
public:
    enum class Result {
        inflated,
        tooLarge,  // more than the cap would come out
        damaged    // not a whole gzip or zlib stream
    };

    // Inflates `compressed` (one or more gzip members, or a zlib stream) into `inflated`, which is
    // left empty unless the result is inflated.
    static Result inflate(QByteArrayView compressed, qint64 cap, QByteArray& inflated);
};

}  // namespace sorvane
