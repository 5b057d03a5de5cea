// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/svg_icon.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace sorvane {
namespace {

QImage drawn(const SvgIcon& icon, int size, const QColor& tint) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(painter, size, tint);
    painter.end();
    return image;
}

// The opaque pixels; each must be the tint or a darker shade of it (its channels scaled alike).
int opaquePixelsInTint(const QImage& image, const QColor& tint) {
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() != 255) continue;
            ++opaque;
            const double shade = double(std::max({pixel.red(), pixel.green(), pixel.blue()})) /
                                 std::max({tint.red(), tint.green(), tint.blue()});
            EXPECT_LE(shade, 1.0) << "at " << x << "," << y;
            EXPECT_NEAR(pixel.red(), tint.red() * shade, 1.0) << "at " << x << "," << y;
            EXPECT_NEAR(pixel.green(), tint.green() * shade, 1.0) << "at " << x << "," << y;
            EXPECT_NEAR(pixel.blue(), tint.blue() * shade, 1.0) << "at " << x << "," << y;
        }
    }
    return opaque;
}

TEST(SvgIcon, EveryIconOfTheSetIsReadableAndDrawsInItsTint) {
    const QDir folder(QStringLiteral(ZEPHRA_SOURCE_DIR "/resources/icons"));
    const auto files = folder.entryInfoList({QStringLiteral("*.svg")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QFileInfo& file : files) {
        SCOPED_TRACE(file.fileName().toStdString());
        const SvgIcon* icon = SvgIcon::named(file.completeBaseName());
        ASSERT_NE(icon, nullptr);
        EXPECT_GT(opaquePixelsInTint(drawn(*icon, 24, QColor(255, 0, 0)), QColor(255, 0, 0)), 10);
    }
    EXPECT_EQ(SvgIcon::named(QStringLiteral("no-such-icon")), nullptr);
    EXPECT_EQ(SvgIcon::named(QStringLiteral("../icons/xmark")), nullptr);
}

// What the file draws in currentColor takes the tint, a half-transparent black detail a darker shade
// of it; a translucent tint covers the icon evenly, overlaps included; the view box fills the square.
TEST(SvgIcon, TheTintColoursTheIconAndKeepsItsShading) {
    const auto icon = SvgIcon::parse(R"svg(<svg viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2">
        <rect x="0" y="0" width="12" height="12" fill="currentColor" stroke="none"/>
        <line x1="2" y1="6" x2="10" y2="6" stroke="#000" stroke-opacity="0.5"/>
        <line x1="16" y1="18" x2="22" y2="18"/>
        <rect x="14" y="2" width="8" height="8" fill="currentColor"/>
    </svg>)svg");
    ASSERT_TRUE(icon);
    const QColor tint(20, 200, 90);
    const QImage image = drawn(*icon, 48, tint);
    EXPECT_GT(opaquePixelsInTint(image, tint), 24 * 24);
    EXPECT_EQ(image.pixelColor(4, 4), tint);  // the body, scaled by 2
    const QColor detail = image.pixelColor(12, 12);
    EXPECT_EQ(detail.alpha(), 255);
    EXPECT_NEAR(detail.greenF(), tint.greenF() / 2, 0.02);  // half-transparent black over the tint
    EXPECT_EQ(image.pixelColor(38, 36), tint);              // on the line
    EXPECT_EQ(image.pixelColor(30, 30).alpha(), 0);         // between the shapes nothing
    EXPECT_EQ(image.pixelColor(38, 44).alpha(), 0);         // below the line's stroke

    const QImage translucent = drawn(*icon, 48, QColor(20, 200, 90, 128));
    EXPECT_EQ(translucent.pixelColor(4, 4).alpha(), 128);
    EXPECT_EQ(translucent.pixelColor(28, 10).alpha(), 128);  // where the right rect's fill and stroke overlap
}

TEST(SvgIcon, TextThatIsNoSvgDocumentGivesNoIcon) {
    EXPECT_FALSE(SvgIcon::parse("not svg"));
    EXPECT_FALSE(SvgIcon::parse("<svg><path d='M0 0L1 1'>"));
    EXPECT_FALSE(SvgIcon::parse(QByteArray()));
}

}  // namespace
}  // namespace sorvane
