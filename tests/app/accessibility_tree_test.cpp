// The desk window as an assistive technology reads it through Qt's accessibility interfaces: the
// window is the application's child, the top bar's buttons, the route rows and the band faders are
// there by name, a fader carries its gain as a value, and the AI/YOU lock is a pressable toggle.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

#include "accessible_button_press.h"
#include "demo_desk.h"
#include "main_window_loader.h"
#include "zephra_qml_plugins.h"

namespace sorvane::testing {
namespace {

// Every interface under `root`, depth first.
std::vector<QAccessibleInterface*> tree(QAccessibleInterface* root) {
    std::vector<QAccessibleInterface*> found;
    std::vector<QAccessibleInterface*> pending{root};
    while (!pending.empty()) {
        QAccessibleInterface* node = pending.back();
        pending.pop_back();
        found.push_back(node);
        for (int index = node->childCount() - 1; index >= 0; --index)
            if (QAccessibleInterface* child = node->child(index)) pending.push_back(child);
    }
    return found;
}

class AccessibilityTreeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { AccessibleButtonPress::install(); }

    void SetUp() override {
        ASSERT_TRUE(desk.addRoutes(2, 1));
        window = MainWindowLoader::load(engine, desk.store(), false, false);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    QAccessibleInterface* root() const { return QAccessible::queryAccessibleInterface(window); }

    std::vector<QAccessibleInterface*> all(QAccessible::Role role,
                                           const std::function<bool(const QString&)>& nameMatches) const {
        std::vector<QAccessibleInterface*> matching;
        for (QAccessibleInterface* node : tree(root()))
            if (node->role() == role && nameMatches(node->text(QAccessible::Name))) matching.push_back(node);
        return matching;
    }

    QAccessibleInterface* one(QAccessible::Role role, const QString& name) const {
        const auto found = all(role, [&name](const QString& text) { return text == name; });
        return found.empty() ? nullptr : found.front();
    }

    std::vector<QAccessibleInterface*> faders() const {
        return all(QAccessible::Slider, [](const QString& name) { return name.endsWith(QLatin1String("hertz band")); });
    }

    DemoDesk desk;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
};

TEST_F(AccessibilityTreeTest, TheWindowIsTheApplicationsChildWithTheTopBarAndTheRouteRowsByName) {
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_NE(application, nullptr);
    ASSERT_EQ(application->childCount(), 1) << "the desk window is what a screen reader enters";
    EXPECT_EQ(application->child(0)->object(), window);

    for (const QString& name : {QStringLiteral("Open settings"), QStringLiteral("Review and send feedback")})
        EXPECT_NE(one(QAccessible::Button, name), nullptr) << name.toStdString();

    const auto rows = all(QAccessible::ListItem, [](const QString& name) { return !name.isEmpty(); });
    ASSERT_EQ(rows.size(), 2u) << "one named row per route";
    EXPECT_EQ(rows.size(), desk.store().routes().size());
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](QAccessibleInterface* row) { return row->state().selected; }),
              1);
}

TEST_F(AccessibilityTreeTest, AFaderIsASliderWhoseValueIsTheGainAndWhichStepsOnRequest) {
    const auto bands = faders();
    ASSERT_EQ(bands.size(), 10u);
    for (QAccessibleInterface* fader : bands) {
        SCOPED_TRACE(fader->text(QAccessible::Name).toStdString());
        QAccessibleValueInterface* value = fader->valueInterface();
        ASSERT_NE(value, nullptr);
        EXPECT_DOUBLE_EQ(value->minimumValue().toDouble(), -12);
        EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), 12);
        EXPECT_GT(value->minimumStepSize().toDouble(), 0);
        EXPECT_TRUE(fader->text(QAccessible::Description).isEmpty()) << "the gain is a value, not a description";
    }

    QAccessibleInterface* first = bands.front();
    const double before = first->valueInterface()->currentValue().toDouble();
    const double step = first->valueInterface()->minimumStepSize().toDouble();
    first->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->valueInterface()->currentValue().toDouble() != before; }));
    EXPECT_DOUBLE_EQ(first->valueInterface()->currentValue().toDouble(), before + step);
}

TEST_F(AccessibilityTreeTest, TheBandsLockIsAToggleButtonThatPressingHandsOver) {
    const auto locks = all(QAccessible::Button,
                           [](const QString& name) { return name.startsWith(QLatin1String("Manual control of the")); });
    ASSERT_EQ(locks.size(), 10u);
    QAccessibleInterface* lock = locks.front();
    EXPECT_TRUE(lock->state().focusable) << "the lock is reachable by keyboard";
    EXPECT_TRUE(lock->state().checkable);
    const bool wasChecked = lock->state().checked;
    ASSERT_TRUE(lock->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    lock->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return lock->state().checked != wasChecked; }));
}

// The Off/Auto/On control of an application route is a slider whose value names the mode; stepping
// it moves the route's mode one segment, and the play button it stands in for is not offered.
TEST_F(AccessibilityTreeTest, TheRoutingModeIsASliderThatStepsThroughTheModes) {
    const auto controls =
        all(QAccessible::Slider, [](const QString& name) { return name == QLatin1String("Routing mode"); });
    ASSERT_EQ(controls.size(), desk.store().routes().size()) << "one per application route";
    QAccessibleInterface* control = controls.front();
    ASSERT_NE(control->valueInterface(), nullptr);
    ASSERT_NE(control->actionInterface(), nullptr);
    EXPECT_TRUE(control->state().focusable) << "reachable by keyboard";

    const auto modeOfFirstRoute = [this] { return desk.store().routes().front().activationMode; };
    const RouteActivationMode before = modeOfFirstRoute();
    const QString shownBefore = control->valueInterface()->currentValue().toString();
    EXPECT_FALSE(shownBefore.isEmpty());

    const QString step = before == RouteActivationMode::on ? QAccessibleActionInterface::decreaseAction()
                                                           : QAccessibleActionInterface::increaseAction();
    const QString back = before == RouteActivationMode::on ? QAccessibleActionInterface::increaseAction()
                                                           : QAccessibleActionInterface::decreaseAction();
    control->actionInterface()->doAction(step);
    ASSERT_TRUE(QTest::qWaitFor([&] { return modeOfFirstRoute() != before; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return control->valueInterface()->currentValue().toString() != shownBefore; }))
        << "the value follows the mode";
    control->actionInterface()->doAction(back);
    EXPECT_TRUE(QTest::qWaitFor([&] { return modeOfFirstRoute() == before; }));

    const auto playButtons = all(QAccessible::Button, [](const QString& name) {
        return name.startsWith(QLatin1String("Start routing")) || name.startsWith(QLatin1String("Stop routing"));
    });
    EXPECT_TRUE(playButtons.empty()) << "the hidden play buttons are not in the tree";
}

TEST_F(AccessibilityTreeTest, PressingTheDeckButtonAddsTheDecksRow) {
    const auto deckButton = all(
        QAccessible::Button, [](const QString& name) { return name.startsWith(QLatin1String("Add the player deck")); });
    ASSERT_EQ(deckButton.size(), 1u);
    deckButton.front()->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return all(QAccessible::ListItem, [](const QString& name) { return !name.isEmpty(); }).size() == 3u; }));
}

}  // namespace
}  // namespace sorvane::testing
