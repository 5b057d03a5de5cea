// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/transparent_picture.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cstdint>
#include <optional>

namespace sorvane {
namespace {

// Sizes on both sides of where a picture gets memory of its own (1 MiB), up to a large window.
const QSize kSizes[] = {{1, 1}, {10, 7}, {511, 512}, {512, 512}, {1440, 900}, {2560, 1600}};

bool everyPixelTransparent(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (line[x] != 0) return false;
        }
    }
    return true;
}

TEST(TransparentPictureTest, EveryPictureStartsTransparentAndTakesPaintUpToItsLastPixel) {
    for (const QSize& size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        QImage picture = makeTransparentPicture(size);
        ASSERT_EQ(picture.size(), size);
        EXPECT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_TRUE(everyPixelTransparent(picture));
        {
            QPainter painter(&picture);
            painter.fillRect(QRect(size.width() - 1, size.height() - 1, 1, 1), Qt::red);
        }
        EXPECT_EQ(picture.pixel(size.width() - 1, size.height() - 1), qRgb(255, 0, 0));
        if (size.width() > 1) {
            EXPECT_EQ(qAlpha(picture.pixel(size.width() - 2, size.height() - 1)), 0);
        }
    }
}

// A copy keeps the pixels after the picture it was taken from is gone, as a texture does, and a
// change to the copy leaves the original as it was.
TEST(TransparentPictureTest, ACopyOutlivesItsOriginalAndChangesOnlyItself) {
    for (const QSize& size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        std::optional<QImage> original = makeTransparentPicture(size);
        original->setPixel(0, 0, qRgba(0, 0, 255, 255));
        QImage copy = *original;
        QImage changed = *original;
        changed.setPixel(0, 0, qRgba(0, 255, 0, 255));
        EXPECT_EQ(original->pixel(0, 0), qRgb(0, 0, 255));
        original.reset();
        EXPECT_EQ(copy.pixel(0, 0), qRgb(0, 0, 255));
        EXPECT_EQ(changed.pixel(0, 0), qRgb(0, 255, 0));
    }
}

TEST(TransparentPictureTest, ALargePictureStartsOnAHugePageBoundary) {
    const QImage picture = makeTransparentPicture({1440, 900});
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(picture.constBits()) % (std::uintptr_t{2} << 20), 0u);
}

}  // namespace
}  // namespace sorvane
