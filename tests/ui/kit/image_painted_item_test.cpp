// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QPainter>
#include <QQuickWindow>
#include <QStringList>

#include "ui/kit/image_painted_item.h"

namespace sorvane {
namespace {

// Fills the whole item with one colour.
class FilledItem : public ImagePaintedItem {
public:
    QColor colour = Qt::red;
    void paint(QPainter* painter) override { painter->fillRect(QRectF(QPointF(), size()), colour); }
};

// The warnings Qt prints while one lives.
class QtWarnings {
public:
    QtWarnings() { previous_ = qInstallMessageHandler(&record); }
    ~QtWarnings() {
        qInstallMessageHandler(previous_);
        printed().clear();
    }
    static QStringList& printed() {
        static QStringList messages;
        return messages;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && type != QtInfoMsg) printed() << message;
    }
    QtMessageHandler previous_;
};

// A shown window over black with the item at its top left.
struct ShownItem {
    QQuickWindow window;
    FilledItem item;

    explicit ShownItem(QSizeF itemSize) {
        window.resize(200, 120);
        window.setColor(Qt::black);
        item.setParentItem(window.contentItem());
        item.setSize(itemSize);
        window.show();
    }

    QColor pixel(int x, int y) { return window.grabWindow().pixelColor(x, y); }
};

TEST(ImagePaintedItemTest, TheScreenShowsThePictureAtTheItemsSizeAfterEveryResizeAndRepaint) {
    ShownItem shown(QSizeF(60, 40));
    EXPECT_EQ(shown.pixel(5, 5), QColor(Qt::red));
    EXPECT_EQ(shown.pixel(59, 39), QColor(Qt::red));
    EXPECT_EQ(shown.pixel(61, 5), QColor(Qt::black));
    EXPECT_EQ(shown.pixel(5, 41), QColor(Qt::black));

    // Grown: the new area is painted, not the old picture stretched or left short.
    shown.item.setSize(QSizeF(150, 100));
    EXPECT_EQ(shown.pixel(149, 99), QColor(Qt::red));
    EXPECT_EQ(shown.pixel(151, 5), QColor(Qt::black));

    // Shrunk: what lay outside the item is black again.
    shown.item.setSize(QSizeF(30, 20));
    EXPECT_EQ(shown.pixel(29, 19), QColor(Qt::red));
    EXPECT_EQ(shown.pixel(100, 50), QColor(Qt::black));

    // A repaint at the same size shows the new picture.
    shown.item.colour = Qt::green;
    shown.item.update();
    EXPECT_EQ(shown.pixel(10, 10), QColor(Qt::green));
}

TEST(ImagePaintedItemTest, AnItemWithNoAreaDrawsNothingWithoutAWarningAndComesBackWhenItGetsOne) {
    const QtWarnings warnings;
    ShownItem shown(QSizeF(0, 40));
    EXPECT_EQ(shown.pixel(0, 5), QColor(Qt::black));
    shown.item.setSize(QSizeF(40, 40));
    EXPECT_EQ(shown.pixel(20, 20), QColor(Qt::red));
    shown.item.setSize(QSizeF(40, 0));
    EXPECT_EQ(shown.pixel(20, 20), QColor(Qt::black));
    EXPECT_EQ(QtWarnings::printed(), QStringList());
}

}  // namespace
}  // namespace sorvane
