#include "ui/kit/svg_icon.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace sorvane {
namespace {

TEST(SvgIcon, PathDataCommandsDrawTheirGeometry) {
    struct Case {
        const char* data;
        QRectF bounds;
    };
    const Case cases[] = {
        {"M4 12h16", QRectF(4, 12, 16, 0)},
        {"M4 4 L20 4 20 20z", QRectF(4, 4, 16, 16)},            // repeated pairs after L are lines
        {"M4 4 8 8", QRectF(4, 4, 4, 4)},                       // and after M too
        {"m2 2 l4 0 v6 h-4 z", QRectF(2, 2, 4, 6)},             // relative forms
        {"M2 12 a10 10 0 0 1 20 0", QRectF(2, 2, 20, 10)},      // upper half circle
        {"M2 12 a10 10 0 1 0 20 0", QRectF(2, 12, 20, 10)},     // lower half, the other sweep
        {"M0 0c0 10 10 10 10 0s10-10 10 0", QRectF(0, -7.5, 20, 15)},
        {"M1 1e1L1.5.5", QRectF(1, 0.5, 0.5, 9.5)},             // exponents and packed numbers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        const QRectF bounds = SvgIcon::pathFromData(QString::fromLatin1(c.data)).boundingRect();
        EXPECT_NEAR(bounds.left(), c.bounds.left(), 0.05);
        EXPECT_NEAR(bounds.top(), c.bounds.top(), 0.05);
        EXPECT_NEAR(bounds.width(), c.bounds.width(), 0.05);
        EXPECT_NEAR(bounds.height(), c.bounds.height(), 0.05);
    }
}

TEST(SvgIcon, BrokenPathDataKeepsWhatCameBeforeAndNeverLoops) {
    EXPECT_EQ(SvgIcon::pathFromData(QStringLiteral("M4 4L8")).elementCount(), 1);
    EXPECT_EQ(SvgIcon::pathFromData(QStringLiteral("M4 4 X 9 9")).elementCount(), 1);
    EXPECT_TRUE(SvgIcon::pathFromData(QStringLiteral("12 12")).isEmpty());
    EXPECT_TRUE(SvgIcon::pathFromData(QString()).isEmpty());
    EXPECT_EQ(SvgIcon::pathFromData(QStringLiteral("M4 4a1 1 0 2 0 4 4")).elementCount(), 1);
}

TEST(SvgIcon, ElementsInheritFillAndStrokeFromTheirParents) {
    const auto icon = SvgIcon::parse(R"(<svg viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2">
        <circle cx="12" cy="12" r="3" fill="currentColor" stroke="none"/>
        <g stroke-width="1"><line x1="0" y1="0" x2="24" y2="24"/></g>
        <rect x="2" y="2" width="4" height="4" rx="1"/>
        <polygon points="1,1 5,1 3,4"/>
        <text>ignored</text>
    </svg>)");
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->shapes().size(), 4);
    EXPECT_TRUE(icon->shapes()[0].filled);
    EXPECT_FALSE(icon->shapes()[0].stroked);
    EXPECT_FALSE(icon->shapes()[1].filled);
    EXPECT_DOUBLE_EQ(icon->shapes()[1].strokeWidth, 1);
    EXPECT_DOUBLE_EQ(icon->shapes()[2].strokeWidth, 2);
    EXPECT_EQ(icon->shapes()[3].path.boundingRect(), QRectF(1, 1, 4, 3));
    EXPECT_FALSE(SvgIcon::parse("not svg"));
    EXPECT_FALSE(SvgIcon::parse("<svg><path d='M0 0L1 1'>"));
}

TEST(SvgIcon, EveryIconOfTheSetIsReadableAndDrawsInItsTint) {
    const QDir folder(QStringLiteral(ZEPHRA_SOURCE_DIR "/resources/icons"));
    const auto files = folder.entryInfoList({QStringLiteral("*.svg")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QFileInfo& file : files) {
        SCOPED_TRACE(file.fileName().toStdString());
        const SvgIcon* icon = SvgIcon::named(file.completeBaseName());
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->shapes().isEmpty());
        QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        icon->paint(painter, 24, QColor(255, 0, 0));
        painter.end();
        int tinted = 0;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() == 255) {
                    ++tinted;
                    EXPECT_EQ(pixel, QColor(255, 0, 0));
                }
            }
        }
        EXPECT_GT(tinted, 10);
    }
    EXPECT_EQ(SvgIcon::named(QStringLiteral("no-such-icon")), nullptr);
    EXPECT_EQ(SvgIcon::named(QStringLiteral("../icons/xmark")), nullptr);
}

}  // namespace
}  // namespace sorvane
