// SPDX-License-Identifier: GPL-3.0-or-later
// The about window as the user meets it: it names the version this build announces, and Escape or
// Ctrl+W closes it; shown again, it comes back.
#include "about_window_presenter.h"

#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include "core/updates/bundle_info.h"

namespace sorvane::testing {
namespace {

// The item named `name` anywhere under `item`.
QQuickItem* findItem(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findItem(child, name)) return found;
    return nullptr;
}

TEST(AboutWindowTest, ShowsTheVersionAndClosesWithEscapeOrCtrlW) {
    QQmlEngine engine;
    AboutWindowPresenter about(engine);
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::CTRL, Qt::Key_W)}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        QQuickWindow* window = about.show();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, 30000));

        QQuickItem* version = findItem(window->contentItem(), QStringLiteral("versionLine"));
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version->property("text").toString(),
                  QStringLiteral("Version ") + QString::fromStdString(BundleInfo::main().shortVersionText()));

        QTest::keyClick(window, key.key(), key.keyboardModifiers());
        EXPECT_TRUE(QTest::qWaitFor([window] { return !window->isVisible(); }, 30000));
    }
}

}  // namespace
}  // namespace sorvane::testing
