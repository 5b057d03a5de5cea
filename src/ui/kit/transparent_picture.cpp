// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/transparent_picture.h"

#include "core/support/huge_pages.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace sorvane {

namespace {

using support::kHugePageSize;
// From this size on a picture gets pages of its own; a smaller one would waste most of a huge page.
constexpr std::size_t kLargePicture = std::size_t{1} << 20;

struct Mapping {
    void* start;
    std::size_t length;
};

void unmapPicture(void* info) {
    auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->start, mapping->length);
    delete mapping;
}

std::size_t roundUp(std::size_t value, std::size_t step) {
    return (value + step - 1) / step * step;
}

// `length` bytes of zeroed memory starting on a huge-page boundary, advised to use huge pages, or
// nothing when the system has no memory to map.
void* mapHugePageAligned(std::size_t length) {
    const std::size_t reserved = length + kHugePageSize;
    void* raw = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto base = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = roundUp(base, kHugePageSize);
    if (aligned > base) munmap(raw, aligned - base);
    const std::uintptr_t end = aligned + length;
    if (base + reserved > end) munmap(reinterpret_cast<void*>(end), base + reserved - end);
    // Without huge pages the memory is ordinary pages, still zero.
    support::adviseHugePagesWithin(reinterpret_cast<void*>(aligned), reinterpret_cast<void*>(end));
    return reinterpret_cast<void*>(aligned);
}

QImage makeOrdinaryPicture(const QSize& pixels) {
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

}  // namespace

QImage makeTransparentPicture(const QSize& pixels) {
    if (pixels.isEmpty()) return makeOrdinaryPicture(pixels);
    const auto bytesPerLine = static_cast<std::size_t>(pixels.width()) * 4;
    const std::size_t bytes = bytesPerLine * static_cast<std::size_t>(pixels.height());
    if (bytes < kLargePicture) return makeOrdinaryPicture(pixels);
    const std::size_t length = roundUp(bytes, kHugePageSize);
    void* memory = mapHugePageAligned(length);
    if (memory == nullptr) return makeOrdinaryPicture(pixels);
    return QImage(static_cast<uchar*>(memory), pixels.width(), pixels.height(), static_cast<qsizetype>(bytesPerLine),
                  QImage::Format_ARGB32_Premultiplied, &unmapPicture, new Mapping{memory, length});
}

}  // namespace sorvane
