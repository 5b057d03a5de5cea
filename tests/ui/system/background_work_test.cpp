// SPDX-License-Identifier: GPL-3.0-or-later
// The window's slow work never holds up a frame: with Qt's global pool kept to the one thread the
// raster engine splits its fills across, a large fill finishes while background work is busy.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSemaphore>
#include <QThreadPool>

#include <atomic>
#include <thread>

#include "ui/system/background_work.h"

namespace sorvane {
namespace {

TEST(BackgroundWorkTest, BusyBackgroundWorkNeverHoldsUpALargeFill) {
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QSemaphore started;
    QSemaphore finish;
    background_work::start([&] {
        started.release();
        finish.acquire();
    });
    ASSERT_TRUE(started.tryAcquire(1, 5000));
    // Frees the busy work after a while, so a fill that waits for it ends instead of hanging.
    std::atomic<bool> freed{false};
    QSemaphore done;
    std::thread watchdog([&] {
        if (!done.tryAcquire(1, 3000)) freed = true;
        finish.release();
    });

    // Hundreds of antialiased spans in a translucent colour: the raster engine hands slices of
    // them to the global pool.
    QImage image(1600, 1600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addEllipse(QRectF(0, 0, 1600, 1600));
        painter.fillPath(shape, QColor(40, 200, 160, 128));
    }
    const bool filledWhileBusy = !freed;
    done.release();
    watchdog.join();
    background_work::pool().waitForDone();

    EXPECT_TRUE(filledWhileBusy) << "the fill waited for the background work";
    EXPECT_EQ(qAlpha(image.pixel(800, 800)), 255);
    EXPECT_NE(image.pixel(800, 800), qRgb(0, 0, 0));
}

}  // namespace
}  // namespace sorvane
