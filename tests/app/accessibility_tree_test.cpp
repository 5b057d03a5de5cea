// SPDX-License-Identifier: GPL-3.0-or-later
// The desk window as an assistive technology reads it through Qt's accessibility interfaces: the
// window is the application's child, the top bar's buttons, the route rows and the band faders are
// there by name, every value control reads what it shows within its real range, and every
// checkable control does through its accessible actions what a click does.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "accessible_button_press.h"
#include "demo_desk.h"
#include "demo_track.h"
#include "main_window_loader.h"
#include "return_key_press.h"
#include "ui/engagement/launch_at_login_controller.h"
#include "ui/engagement/retention_controller.h"
#include "ui/playback/local_player_model.h"
#include "ui/shell/route_row_model.h"
#include "zephra_qml_plugins.h"

namespace sorvane::testing {
namespace {

// Waits for what a step makes happen; only a hang reaches the bound, not a loaded machine.
template <typename Predicate>
bool eventually(Predicate predicate) {
    // qWaitFor runs the event loop between its checks, so queued signals, bindings and animations
    // move on while a test waits. It returns as soon as the predicate holds, and gives false after
    // 30 seconds.
    return QTest::qWaitFor(predicate, 30000);
}

// Every interface under `root`, depth first.
std::vector<QAccessibleInterface*> tree(QAccessibleInterface* root) {
    // The interfaces belong to Qt and last no longer than the objects they describe, so the list
    // is a snapshot: after a step that may rebuild part of the view, walk the tree again. The root
    // must not be null, as the loop uses it without a check.
    std::vector<QAccessibleInterface*> found;
    std::vector<QAccessibleInterface*> pending{root};
    while (!pending.empty()) {
        QAccessibleInterface* node = pending.back();
        pending.pop_back();
        found.push_back(node);
        // The stack gives back last what went in first, so children are pushed from last to first.
        // A root with children A and B, where A holds C, comes out as root, A, C, B, the order in
        // which the interfaces list their children.
        for (int index = node->childCount() - 1; index >= 0; --index)
            if (QAccessibleInterface* child = node->child(index)) pending.push_back(child);
    }
    return found;
}

// Gives each test a new desk with two routes and a window loaded on its store. The lookups walk
// the live tree at every call, which lets a test poll them until a control appears. Tests act
// through the accessible actions or the window's model, then compare what the control says with
// what the store or player holds.
class AccessibilityTreeTest : public ::testing::Test {
protected:
    // GoogleTest runs this once for each suite built on the fixture, the derived ones included, so
    // both installs have to bear being repeated within one process.
    static void SetUpTestSuite() {
        AccessibleButtonPress::install();
        ReturnKeyPress::install();
    }

    void SetUp() override {
        // The routes are there before the window loads, so its first layout already has rows and
        // an editor to show. A failed ASSERT in SetUp keeps the test body from running, which is
        // why the tests use the window without a null check; TearDown still runs.
        ASSERT_TRUE(desk.addRoutes(2, 1));
        window = MainWindowLoader::load(*engine, desk.store(), false, false);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    }

    // The engine hands a repeater's delegates to deferred deletion as it goes, and an animation still
    // running in one (a fader's marker gliding to its place) would tick in the next test's window,
    // on an object whose engine is gone, before the event loop deleted it: they go with the engine.
    void TearDown() override {
        window = nullptr;
        engine.reset();
        // Naming the event type makes Qt carry out the waiting deletions here and not at some
        // later turn of the event loop; the null receiver takes them for every object of this
        // thread.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QAccessibleInterface* root() const { return QAccessible::queryAccessibleInterface(window); }

    // Matches by role and name and does not look at the invisible state, so a hidden control that
    // is still in the tree is returned too. Callers that need a shown control check the state
    // themselves or use named().
    std::vector<QAccessibleInterface*> all(QAccessible::Role role,
                                           const std::function<bool(const QString&)>& nameMatches) const {
        std::vector<QAccessibleInterface*> matching;
        for (QAccessibleInterface* node : tree(root()))
            if (node->role() == role && nameMatches(node->text(QAccessible::Name))) matching.push_back(node);
        return matching;
    }

    // The name must match in full and in case. Where several controls share it, as the routing
    // mode sliders of the rows do, the first in tree order is returned; null means there is none.
    QAccessibleInterface* one(QAccessible::Role role, const QString& name) const {
        const auto found = all(role, [&name](const QString& text) { return text == name; });
        return found.empty() ? nullptr : found.front();
    }

    // The visible control of this name, whatever its role (a text that reads the same is no
    // control); null when there is none (yet).
    QAccessibleInterface* named(const QString& name) const {
        for (QAccessibleInterface* node : tree(root()))
            if (node->text(QAccessible::Name) == name && node->role() != QAccessible::StaticText &&
                !node->state().invisible)
                return node;
        return nullptr;
    }

    // The outcome of the wait is dropped because the pointer carries it: each failed look leaves
    // found null, so a timeout returns null for the caller to assert on.
    QAccessibleInterface* waitForNamed(const QString& name) const {
        QAccessibleInterface* found = nullptr;
        static_cast<void>(eventually([&] { return (found = named(name)) != nullptr; }));
        return found;
    }

    // The model is handled as a plain QObject, its properties and methods reached by name as QML
    // does. A name that no longer fits shows up at run time, not when the test is built.
    QObject* windowModel() const { return window->property("model").value<QObject*>(); }

    // The deck's route selected and started, with `track` in its queue.
    LocalPlayerModel& deckWith(const QString& track) {
        RouteStore& store = desk.store();
        store.addLocalPlayerRoute();
        for (const AppRoute& route : store.routes())
            if (route.kind == RouteKind::localPlayer) {
                store.setSelectedRouteID(route.id);
                store.startAudio(route.id, false);
            }
        // The player model is dereferenced without a check, so this has to come after the deck's
        // route was added.
        LocalPlayerModel& player = *store.playerModel();
        // The track's length may not be known yet when this returns. Tests that need it wait for
        // durationSeconds() to rise above zero first.
        player.addFiles({track.toStdString()});
        return player;
    }

    // Waits for the model's flag, not for the sheet's controls, which may take longer to appear;
    // callers then use waitForNamed. A failed ASSERT leaves just this helper, so the caller goes
    // on and fails at its own next lookup.
    void openSettings() {
        QAccessibleInterface* button = one(QAccessible::Button, QStringLiteral("Open settings"));
        ASSERT_NE(button, nullptr);
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        ASSERT_TRUE(eventually([this] { return windowModel()->property("isPresentingSettings").toBool(); }));
    }

    // Waiting for the flag to fall matters to the next openSettings: while it was still true, that
    // wait would pass at once without the button having done anything.
    void closeSettings() {
        QMetaObject::invokeMethod(windowModel(), "closeSettings");
        ASSERT_TRUE(eventually([this] { return !windowModel()->property("isPresentingSettings").toBool(); }));
    }

    // A screen reader has connected: Qt Quick's controls take the roles they carry on a real bus.
    static void screenReaderConnects() { QAccessible::setActive(true); }

    // Gives a reference into the store's list, as editedRoute does, which holds until the list
    // changes. Conditions that poll call these again each time and do not keep the reference.
    // There must be at least one route.
    const AppRoute& firstRoute() { return desk.store().routes().front(); }
    // The route whose editor is shown.
    const AppRoute& editedRoute() {
        const auto& routes = desk.store().routes();
        // The selected id has to belong to a route in the list, since the result of the search is
        // dereferenced without comparing it with the end.
        return *std::find_if(routes.begin(), routes.end(),
                             [this](const AppRoute& route) { return route.id == desk.store().selectedRouteID(); });
    }

    // The bands' names differ in their frequency and share their ending, so the ending picks out
    // the faders from the other sliders, such as the routing modes and the output trim.
    std::vector<QAccessibleInterface*> faders() const {
        return all(QAccessible::Slider, [](const QString& name) { return name.endsWith(QLatin1String("hertz band")); });
    }

    // Declared before the engine: members are destroyed in reverse order, so the store that the
    // view reads is the last of the three to go.
    DemoDesk desk;
    // Held by pointer so that TearDown can destroy it while the fixture still stands, and then
    // flush the deletions it leaves behind.
    std::unique_ptr<QQmlApplicationEngine> engine = std::make_unique<QQmlApplicationEngine>();
    QQuickWindow* window = nullptr;
};

TEST_F(AccessibilityTreeTest, TheWindowIsTheApplicationsChildWithTheTopBarAndTheRouteRowsByNameAndState) {
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    ASSERT_EQ(application->childCount(), 1) << "the desk window is what a screen reader enters";
    EXPECT_EQ(application->child(0)->object(), window);

    for (const QString& name : {QStringLiteral("Open settings"), QStringLiteral("Review and send feedback")})
        EXPECT_NE(one(QAccessible::Button, name), nullptr) << name.toStdString();

    // List items without a name are left out, so the count is that of rows a screen reader can
    // announce. It is compared with the fixture's two routes and with the store's own list.
    const auto rows = all(QAccessible::ListItem, [](const QString& name) { return !name.isEmpty(); });
    ASSERT_EQ(rows.size(), 2u) << "one named row per route";
    EXPECT_EQ(rows.size(), desk.store().routes().size());
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](QAccessibleInterface* row) { return row->state().selected; }),
              1);
    for (QAccessibleInterface* row : rows) {
        // The expected word is taken from the chip inside the same row and not from a fixed list,
        // so the check holds for whatever state the route is in. Case is ignored because the chip
        // and the spoken sentence may write the word differently.
        const auto* stateChip = row->object()->findChild<QObject*>(QStringLiteral("stateChip"));
        ASSERT_NE(stateChip, nullptr);
        EXPECT_TRUE(
            row->text(QAccessible::Description).contains(stateChip->property("text").toString(), Qt::CaseInsensitive))
            << "the row reads the state it shows: " << row->text(QAccessible::Description).toStdString();
    }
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
        // The size of the step is left open here; the stepping check below reads it from the
        // control and relies on its being more than zero.
        EXPECT_GT(value->minimumStepSize().toDouble(), 0);
        EXPECT_TRUE(fader->text(QAccessible::Description).startsWith(QLatin1String("Q ")))
            << "the gain is the value; the description adds the band's Q";
    }

    QAccessibleInterface* first = bands.front();
    // The expected result is this value plus one step, so the gain has to start at least one step
    // below the maximum of 12, or the increase would have no room.
    const double before = first->valueInterface()->currentValue().toDouble();
    const double step = first->valueInterface()->minimumStepSize().toDouble();
    first->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    // This wait shows just that the value moved. The comparison after it then pins the distance:
    // from 0 with a step of 0.5, for instance, 0.5 passes and 1 does not.
    EXPECT_TRUE(eventually([&] { return first->valueInterface()->currentValue().toDouble() != before; }));
    EXPECT_DOUBLE_EQ(first->valueInterface()->currentValue().toDouble(), before + step);
}

TEST_F(AccessibilityTreeTest, TheBandsLockIsAToggleButtonThatPressingHandsOver) {
    const auto locks = all(QAccessible::Button,
                           [](const QString& name) { return name.startsWith(QLatin1String("Manual control of the")); });
    ASSERT_EQ(locks.size(), 10u);
    QAccessibleInterface* lock = locks.front();
    EXPECT_TRUE(lock->state().focusable) << "the lock is reachable by keyboard";
    EXPECT_TRUE(lock->state().checkable);
    // The start state is remembered and not assumed, so the test holds whether the band begins
    // locked or free: it asks for a change, not for a given value.
    const bool wasChecked = lock->state().checked;
    // Checked first so that a missing action fails here with a clear cause, and not later as a
    // wait that runs out.
    ASSERT_TRUE(lock->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    lock->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(eventually([&] { return lock->state().checked != wasChecked; }));
}

// The Off/Auto/On control of an application route is a slider whose value names the mode; stepping
// it moves the route's mode one segment, and the play button it stands in for is not offered.
TEST_F(AccessibilityTreeTest, TheRoutingModeIsASliderThatStepsThroughTheModes) {
    const auto controls =
        all(QAccessible::Slider, [](const QString& name) { return name == QLatin1String("Routing mode"); });
    // Compares with the full route count, which works because the fixture's routes are all
    // application routes. A player deck among them would need another expectation.
    ASSERT_EQ(controls.size(), desk.store().routes().size()) << "one per application route";
    QAccessibleInterface* control = controls.front();
    ASSERT_NE(control->valueInterface(), nullptr);
    ASSERT_NE(control->actionInterface(), nullptr);
    EXPECT_TRUE(control->state().focusable) << "reachable by keyboard";

    // Reads the mode from the store at each call, so the waits below see the current list and not
    // a copy taken before the step.
    const auto modeOfFirstRoute = [this] { return desk.store().routes().front().activationMode; };
    const RouteActivationMode before = modeOfFirstRoute();
    const QString shownBefore = control->valueInterface()->currentValue().toString();
    EXPECT_FALSE(shownBefore.isEmpty());

    // On is the last of the three segments, so from there the step has to go down; from Off or
    // Auto it goes up. The way back is the opposite action: Auto steps up to On and then down to
    // Auto again, and On goes down to Auto and returns.
    const QString step = before == RouteActivationMode::on ? QAccessibleActionInterface::decreaseAction()
                                                           : QAccessibleActionInterface::increaseAction();
    const QString back = before == RouteActivationMode::on ? QAccessibleActionInterface::increaseAction()
                                                           : QAccessibleActionInterface::decreaseAction();
    control->actionInterface()->doAction(step);
    ASSERT_TRUE(eventually([&] { return modeOfFirstRoute() != before; }));
    // The store is awaited first and the shown value after it, so a failure tells whether the
    // action missed the route or the control did not follow the route.
    EXPECT_TRUE(eventually([&] { return control->valueInterface()->currentValue().toString() != shownBefore; }))
        << "the value follows the mode";
    control->actionInterface()->doAction(back);
    EXPECT_TRUE(eventually([&] { return modeOfFirstRoute() == before; }));

    // The lookup also finds invisible nodes, so an empty result means that the buttons are absent
    // from the tree and not merely marked as hidden there.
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
    // The fixture starts with two named rows, so the deck makes three. The tree is walked again at
    // each poll because the new row's item does not exist until the view has taken in the new
    // route.
    EXPECT_TRUE(eventually(
        [&] { return all(QAccessible::ListItem, [](const QString& name) { return !name.isEmpty(); }).size() == 3u; }));
}

// Everything a screen reader meets on the desk, in the editor and in the settings: no action listed
// twice, a name on every scroll bar.
TEST_F(AccessibilityTreeTest, NoControlListsAnActionTwiceAndEveryScrollBarHasAName) {
    // This state belongs to the whole application and no test here turns it off again, so it stays
    // on for the tests that follow in the same process. It is set before the first lookup, so that
    // the roles are read as a connected reader would get them.
    screenReaderConnects();
    // Returns the number of scroll bars it met, because the check on their names would also hold
    // if there were none; the caller decides whether some must be present.
    const auto check = [this] {
        int scrollBars = 0;
        for (QAccessibleInterface* node : tree(root())) {
            const QString name = node->text(QAccessible::Name);
            if (QAccessibleActionInterface* actions = node->actionInterface()) {
                const QStringList names = actions->actionNames();
                // A set drops repeats, so the sizes differ as soon as one action is listed twice:
                // Press, SetFocus, Press gives a set of two against a list of three.
                EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size())
                    << name.toStdString() << ": " << names.join(QLatin1Char(',')).toStdString();
            }
            if (node->role() == QAccessible::ScrollBar) {
                ++scrollBars;
                EXPECT_FALSE(name.isEmpty()) << "a scroll bar without a name";
            }
        }
        return scrollBars;
    };
    EXPECT_GT(check(), 0) << "the desk's scroll views have scroll bars";
    openSettings();
    // The open flag can be set before the sheet's controls exist. Waiting for one of them makes
    // sure that the second walk covers the settings.
    ASSERT_NE(waitForNamed(QStringLiteral("Share anonymous usage data")), nullptr);
    check();
}

// The controls (and composed texts) whose name stands for the texts inside them; a pane, group or
// sheet does not.
bool labelsItsTexts(QAccessible::Role role) {
    // The function is called for every node of a walk, so the set is built once and kept. Leaving
    // a role out makes the check stricter: a text straight under a Dialog has to be reachable
    // itself, even if the dialog has a name.
    static const QSet<QAccessible::Role> controls = {
        QAccessible::Button,   QAccessible::CheckBox,     QAccessible::RadioButton,  QAccessible::ButtonMenu,
        QAccessible::ListItem, QAccessible::MenuItem,     QAccessible::Slider,       QAccessible::Dial,
        QAccessible::ComboBox, QAccessible::SpinBox,      QAccessible::EditableText, QAccessible::PageTab,
        QAccessible::Link,     QAccessible::AlertMessage, QAccessible::StaticText};
    return controls.contains(role);
}

// Every text the window shows reaches a screen reader once: as a text of its own, or inside the
// named control it labels, which it then does not repeat. A lone glyph (an arrow, an app's
// initial) is decoration and needs neither. Every open sheet, picker and menu has a name to be
// announced by.
TEST_F(AccessibilityTreeTest, EveryShownTextReachesAScreenReaderOnce) {
    screenReaderConnects();
    // Compares two walks: the accessible tree gives the objects a reader can reach, and the visual
    // item tree gives the texts on screen. What the second has and the first does not account for
    // is returned, with the QML file it comes from.
    const auto unheardTexts = [this] {
        // What a screen reader reaches, and whether it is a named control that says the texts it holds.
        QHash<QObject*, bool> reached;
        // Keyed by object, so that an item met in the visual walk can be looked up by its pointer.
        // The value is true for a named control and false for a container or an unnamed control,
        // which is reached but speaks for none of its texts.
        for (QAccessibleInterface* node : tree(root()))
            reached.insert(node->object(), labelsItsTexts(node->role()) && !node->text(QAccessible::Name).isEmpty());
        QStringList unheard;
        const std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
            // Hiding or full transparency applies to everything inside an item as well, so the
            // whole branch is left out and its texts need no voice.
            if (!item->isVisible() || qFuzzyIsNull(item->opacity())) return;
            // Qt's text item is a private class, so it is recognised by its class name. Line
            // breaks and runs of spaces shrink to one space; any other item gives an empty string,
            // which the length test below drops.
            const QString shown =
                item->inherits("QQuickText") ? item->property("text").toString().simplified() : QString();
            if (shown.size() > 1 && !reached.contains(item)) {
                // The nearest reachable ancestor decides, even if a control further out has a
                // name. A text in a named button finds the button, marked true, and counts as
                // heard; a text in a pane finds the pane, marked false, and is reported.
                QQuickItem* holder = item->parentItem();
                while (holder && !reached.contains(holder)) holder = holder->parentItem();
                if (!holder || !reached.value(holder)) {
                    // The file name tells where in the QML the text stands. An item may have no
                    // context, and then the text is reported with an empty file name.
                    const QQmlContext* context = qmlContext(item);
                    unheard << (context ? context->baseUrl().fileName() : QString()) + QStringLiteral(": ") + shown;
                }
            }
            // The walk goes on below texts and named controls too, since each text is judged by
            // itself.
            for (QQuickItem* child : item->childItems()) visit(child);
        };
        visit(window->contentItem());
        return unheard;
    };
    // The texts read as texts of their own that say nothing, or what the control around them says. A
    // sheet's heading may say the name the sheet is announced by.
    const auto textsReadTwice = [this] {
        QStringList twice;
        for (QAccessibleInterface* node : tree(root())) {
            if (node->role() != QAccessible::StaticText || node->state().invisible) continue;
            const QString name = node->text(QAccessible::Name).simplified();
            QAccessibleInterface* holder = node->parent();
            // Just the direct parent is compared. The window and dialogs give an empty string
            // here, so a heading that repeats their name is let through.
            const QString said =
                holder && holder->object() != window && holder->role() != QAccessible::Dialog
                    ? holder->text(QAccessible::Name) + QLatin1Char(' ') + holder->text(QAccessible::Description)
                    : QString();
            // A text "Bypass" inside a check box named "Bypass" is reported, and so is a text that
            // appears within a longer name or description. With an empty comparison string, a text
            // that has a name never matches, so it passes.
            if (name.isEmpty() || said.contains(name, Qt::CaseInsensitive))
                twice << QStringLiteral("'%1' in '%2'").arg(name, said.simplified());
        }
        return twice;
    };
    // Runs the checks on whatever is on screen at the moment of the call. It does not wait for a
    // view, so each caller first waits for a control that belongs to the view it names.
    const auto expectAllHeard = [&](const char* view) {
        // Lets work that is already queued, such as new items and updated texts, take effect
        // before the two trees are compared.
        QCoreApplication::processEvents();
        const QStringList unheard = unheardTexts();
        EXPECT_TRUE(unheard.isEmpty()) << view << ", not read:\n" << unheard.join(QLatin1Char('\n')).toStdString();
        const QStringList twice = textsReadTwice();
        EXPECT_TRUE(twice.isEmpty()) << view << ", read twice:\n" << twice.join(QLatin1Char('\n')).toStdString();
        // Dialogs need this check of their own: their role is not among those that stand for their
        // texts, so a missing name would not show in the lists above.
        for (QAccessibleInterface* node : tree(root()))
            if (node->role() == QAccessible::Dialog && !node->state().invisible) {
                EXPECT_FALSE(node->text(QAccessible::Name).isEmpty())
                    << view << ": a sheet or menu announced without a name";
            }
    };

    // The views are visited in one run, each opened from the state the last one left. A sheet left
    // open would mix its texts into the next view's check, so the order of opening and closing
    // matters.
    expectAllHeard("the desk and the route's editor");
    QAccessibleInterface* addCorrection = named(QStringLiteral("Add correction profile"));
    ASSERT_NE(addCorrection, nullptr);
    addCorrection->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QAccessibleInterface* closePicker = waitForNamed(QStringLiteral("Close"));
    ASSERT_NE(closePicker, nullptr);
    expectAllHeard("the correction picker");
    closePicker->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Waits until no visible control of that name is left, so that the process picker is not
    // judged with the correction picker still on screen.
    ASSERT_TRUE(eventually([this] { return named(QStringLiteral("Close")) == nullptr; }));
    QMetaObject::invokeMethod(windowModel(), "openProcessPicker");
    // Waiting for one of its entries shows that the list has been filled, which the opening of the
    // sheet alone would not.
    ASSERT_NE(waitForNamed(QStringLiteral("Spotify")), nullptr);
    expectAllHeard("the process picker");
    QMetaObject::invokeMethod(windowModel(), "closeProcessPicker");
    openSettings();
    ASSERT_NE(waitForNamed(QStringLiteral("Share anonymous usage data")), nullptr);
    expectAllHeard("the settings");
    closeSettings();
    RouteStore& store = desk.store();
    store.addLocalPlayerRoute();
    // Selecting the deck's route brings its controls on screen; the volume control awaited next
    // shows that the view has followed.
    for (const AppRoute& route : store.routes())
        if (route.kind == RouteKind::localPlayer) store.setSelectedRouteID(route.id);
    ASSERT_NE(waitForNamed(QStringLiteral("Local Library volume")), nullptr);
    expectAllHeard("the player deck");
    QMetaObject::invokeMethod(windowModel(), "openFeedback");
    ASSERT_NE(waitForNamed(QStringLiteral("Feedback message")), nullptr);
    expectAllHeard("the feedback sheet");
    QMetaObject::invokeMethod(windowModel(), "closeFeedback");
    QMetaObject::invokeMethod(windowModel(), "replayTourFromSettings");
    ASSERT_NE(waitForNamed(QStringLiteral("Skip guided setup")), nullptr);
    expectAllHeard("the guided setup");
    named(QStringLiteral("Skip guided setup"))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The first route is read anew on each turn because a removal changes the list. The id is
    // copied before the call, so removeRoute does not work from a reference into the list it is
    // changing.
    while (!store.routes().empty()) {
        const support::Uuid id = store.routes().front().id;
        store.removeRoute(id);
    }
    // The deck's control may outlast the removal of its route for a moment. Without this wait the
    // empty desk could be checked while the old view is still there.
    ASSERT_TRUE(eventually([this] { return named(QStringLiteral("Local Library volume")) == nullptr; }));
    expectAllHeard("the empty desk");
}

// The settings switches store what a Toggle or a Press asks for, exactly as a click does: the
// consent is kept, the autostart entry written, and Settings shows it when it opens again.
struct SettingsSwitchCase {
    const char* name;
    QString action;

    // GoogleTest finds this function through the type's namespace and prints the case's name in
    // its messages where it would otherwise show the raw bytes of the struct.
    friend void PrintTo(const SettingsSwitchCase& switchCase, std::ostream* out) { *out << switchCase.name; }
};

// Adds a login controller to the fixture that works in a temporary folder, so the autostart entry
// is written there and not among the user's own. Each test runs once per action name given below.
class SettingsSwitchTest : public AccessibilityTreeTest, public ::testing::WithParamInterface<SettingsSwitchCase> {
protected:
    void SetUp() override {
        AccessibilityTreeTest::SetUp();
        ASSERT_TRUE(autostart.isValid());
        login = std::make_unique<LaunchAtLoginController>(autostart.path(), QStringLiteral("/usr/bin/zephra"));
        // The property is set on the window, so this has to follow the base SetUp, which loads it.
        window->setProperty("launchAtLogin", QVariant::fromValue<QObject*>(login.get()));
    }

    bool analyticsShared() { return desk.store().retention().analyticsEnabled(); }
    bool loginEntryWritten() const { return QFile::exists(login->entryPath()); }

    // Declared before the controller, so the folder is still there when the controller is
    // destroyed. TearDown runs before either goes, and with the engine it takes down the view that
    // was given the controller.
    QTemporaryDir autostart;
    std::unique_ptr<LaunchAtLoginController> login;
};

TEST_P(SettingsSwitchTest, TheSwitchesStoreWhatTheActionAsksFor) {
    screenReaderConnects();
    const QString action = GetParam().action;
    // Pairs each switch's spoken name with a function that reads the setting where it is kept, so
    // the test does not have to trust what the switch shows. The login switch counts as on when
    // its file exists and the controller also says it is enabled.
    const struct {
        QString name;
        std::function<bool()> stored;
    } switches[] = {
        {QStringLiteral("Share anonymous usage data"), [this] { return analyticsShared(); }},
        {QStringLiteral("Open Zephra at login"), [this] { return loginEntryWritten() && login->isEnabled(); }},
    };
    for (const auto& control : switches) {
        SCOPED_TRACE(control.name.toStdString());
        openSettings();
        QAccessibleInterface* toggle = waitForNamed(control.name);
        ASSERT_NE(toggle, nullptr);
        EXPECT_TRUE(toggle->state().checkable);
        // The test takes the stored state as it finds it: a setting that starts off is switched on
        // and back off, one that starts on goes the other way.
        const bool before = control.stored();
        EXPECT_EQ(toggle->state().checked, before);
        ASSERT_TRUE(toggle->actionInterface()->actionNames().contains(action));
        toggle->actionInterface()->doAction(action);
        // An ASSERT, because the steps after it compare with the opposite of the start state and
        // would mean nothing if the setting had not changed.
        ASSERT_TRUE(eventually([&] { return control.stored() != before; })) << "the setting is stored";
        EXPECT_TRUE(eventually([&] { return toggle->state().checked != before; }));

        closeSettings();
        openSettings();
        // Looked up again, since the reopened sheet may have made its controls anew and the old
        // pointer would then describe an object that is gone.
        toggle = waitForNamed(control.name);
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->state().checked, !before) << "Settings opens with the stored state";
        // The same action has to work in both directions. It also puts the setting back before the
        // next switch is tried.
        toggle->actionInterface()->doAction(action);
        EXPECT_TRUE(eventually([&] { return control.stored() == before; })) << "and a second action undoes it";
        closeSettings();
    }
}

// Makes two tests whose names end in /Toggle and /Press. GoogleTest allows just letters, digits
// and underscores there, so a case's name must not contain spaces.
INSTANTIATE_TEST_SUITE_P(EachAction, SettingsSwitchTest,
                         ::testing::Values(SettingsSwitchCase{"Toggle", QAccessibleActionInterface::toggleAction()},
                                           SettingsSwitchCase{"Press", QAccessibleActionInterface::pressAction()}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tone desk's Bypass is a check box a screen reader can flip; the band lock hands a band over.
TEST_F(AccessibilityTreeTest, TheEditorsTogglesChangeTheRouteThroughTheirActions) {
    screenReaderConnects();
    const auto bypasses =
        all(QAccessible::CheckBox, [](const QString& name) { return name == QLatin1String("Bypass"); });
    ASSERT_FALSE(bypasses.empty()) << "Bypass is a check box";
    QAccessibleInterface* bypass = bypasses.front();
    // The two actions run on the same check box, one after the other: Toggle changes the bypass,
    // and Press changes it back. Each round reads its own start state from the route.
    for (const QString& action :
         {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()}) {
        SCOPED_TRACE(action.toStdString());
        const bool before = editedRoute().customEQBypassed;
        EXPECT_EQ(bypass->state().checked, before);
        bypass->actionInterface()->doAction(action);
        // The route has to change before the check box is compared, as the mark is meant to follow
        // the stored value and not just the action.
        ASSERT_TRUE(eventually([&] { return editedRoute().customEQBypassed != before; }));
        EXPECT_TRUE(eventually([&] { return bypass->state().checked != before; }));
    }

    const auto locks = all(QAccessible::Button,
                           [](const QString& name) { return name.startsWith(QLatin1String("Manual control of the")); });
    ASSERT_FALSE(locks.empty());
    // Counts the locked bands of the edited route. One handover changes the count by one, up or
    // down, so a difference is enough and the test need not know which entry of the list belongs
    // to the lock.
    const auto lockedBands = [this] {
        const auto& locked = editedRoute().aiLockedBands;
        return std::count(locked.begin(), locked.end(), true);
    };
    const auto lockedBefore = lockedBands();
    locks.front()->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(eventually([&] { return lockedBands() != lockedBefore; })) << "the route's band is handed over";
}

// A theme of the tone desk's Themes menu is picked by a Press as by a click: the store's choice,
// which the entry shows as checked, moves to it.
TEST_F(AccessibilityTreeTest, AThemeIsPickedThroughItsMenuEntry) {
    screenReaderConnects();
    QAccessibleInterface* menuButton = named(QStringLiteral("Themes"));
    ASSERT_NE(menuButton, nullptr);
    EXPECT_EQ(menuButton->role(), QAccessible::ButtonMenu) << "it keeps its role when a screen reader connects";
    menuButton->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Filled by the wait below; the last poll leaves the entry it found, which is used straight
    // after.
    QAccessibleInterface* entry = nullptr;
    ASSERT_TRUE(eventually([&] {
        const auto entries = all(QAccessible::MenuItem, [](const QString& name) { return !name.isEmpty(); });
        // Looks for a visible theme that is not the current one, since picking the checked entry
        // again would leave nothing to observe. As long as the menu has no such entry the pointer
        // stays null and the wait goes on.
        const auto unchecked = std::find_if(entries.begin(), entries.end(), [](QAccessibleInterface* item) {
            return item->state().checkable && !item->state().checked && !item->state().invisible;
        });
        entry = unchecked == entries.end() ? nullptr : *unchecked;
        return entry != nullptr;
    })) << "the menu lists the themes";
    // The name is copied before the press. The choice may close the menu and take the entry with
    // it, so the theme is found again by name afterwards.
    const QString theme = entry->text(QAccessible::Name);
    entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

    // Opens the menu once more, because the check mark is read from the entries and they have to
    // be there to be read.
    menuButton->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(eventually([&] {
        // The test for an empty list comes first and guards front(): while the menu is still being
        // filled, the theme's entry may be missing for some polls.
        return !all(QAccessible::MenuItem, [&theme](const QString& name) { return name == theme; }).empty() &&
               all(QAccessible::MenuItem, [&theme](const QString& name) { return name == theme; })
                   .front()
                   ->state()
                   .checked;
    })) << theme.toStdString()
        << " is the chosen theme";
}

// The layouts menu's rows are menu items by their layout's name and the row that opens the delete
// menu is a menu button, also once a screen reader has connected; a Press on a delete entry deletes
// that layout as a click does.
TEST_F(AccessibilityTreeTest, TheLayoutsMenuRowsKeepTheirRolesWhenAScreenReaderConnects) {
    const QString layout = QStringLiteral("Evening mix");
    // Saved before the menu is opened, so that it has a row to show. An empty result would mean
    // that there is no layout, and the waits below would have nothing to find.
    ASSERT_FALSE(desk.store().saveLayoutForPlace(layout, QString()).isEmpty());
    screenReaderConnects();
    // The controls of this name; the menu button's own title text does not count.
    const auto controls = [this](const QString& name) {
        // Returns every visible match, where named() stops at the first: the same layout name
        // stands in two menus at once, and the test tells them apart by count and position.
        std::vector<QAccessibleInterface*> found;
        for (QAccessibleInterface* node : tree(root()))
            if (node->text(QAccessible::Name) == name && node->role() != QAccessible::StaticText &&
                !node->state().invisible)
                found.push_back(node);
        return found;
    };
    QAccessibleInterface* menuButton = named(QStringLiteral("Layouts"));
    ASSERT_NE(menuButton, nullptr);
    EXPECT_EQ(menuButton->role(), QAccessible::ButtonMenu);
    menuButton->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // One match means that just the layouts menu lists the name. When the delete menu opens, its
    // row brings the count to two, which shows that the first menu stayed open.
    ASSERT_TRUE(eventually([&] { return controls(layout).size() == 1; })) << "the layout's row";
    EXPECT_EQ(controls(layout).front()->role(), QAccessible::MenuItem);

    QAccessibleInterface* deleteRow = waitForNamed(QStringLiteral("Delete a layout"));
    ASSERT_NE(deleteRow, nullptr);
    EXPECT_EQ(deleteRow->role(), QAccessible::ButtonMenu);
    deleteRow->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(eventually([&] { return controls(layout).size() == 2; })) << "the delete menu's row";
    for (QAccessibleInterface* row : controls(layout)) EXPECT_EQ(row->role(), QAccessible::MenuItem);

    // The delete menu's row comes after the row of the menu that opened it in tree order, so the
    // last match is the one that deletes. The first belongs to the layouts menu and would not ask
    // for a deletion.
    controls(layout).back()->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(eventually([this] { return desk.store().savedLayoutsForView().isEmpty(); })) << "the layout is deleted";
}

// The multichannel switch is a check box a screen reader flips through Toggle or Press, as a click
// does, on a system output with more than two channels; on a stereo output it stays as it is.
struct MultichannelCase {
    const char* name;
    std::uint32_t outputChannels;
    // Whether the actions are expected to change the setting: false with 2 channels, true with 6.
    bool switches;

    friend void PrintTo(const MultichannelCase& output, std::ostream* out) { *out << output.name; }
};

class MultichannelSwitchTest : public AccessibilityTreeTest, public ::testing::WithParamInterface<MultichannelCase> {
protected:
    void SetUp() override {
        const std::uint32_t channels = GetParam().outputChannels;
        // The stereo case leaves the desk's own default output in place. A case with more channels
        // adds a device and makes it the default before the base SetUp loads the window, so the
        // view starts with that output.
        if (channels > 2) {
            SimulatedAudioHardware& hardware = desk.hardware();
            hardware.setDefaultOutputDevice(hardware.addDevice(
                {.uid = "demo-surround", .name = "Surround Speakers", .outputStreamChannels = {channels}}));
        }
        AccessibilityTreeTest::SetUp();
    }
};

TEST_P(MultichannelSwitchTest, TheSwitchChangesTheSettingThroughItsActionsOnlyWhereTheOutputOffersIt) {
    screenReaderConnects();
    QAccessibleInterface* toggle = waitForNamed(QStringLiteral("Multichannel output on or off"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->role(), QAccessible::CheckBox);
    EXPECT_TRUE(toggle->state().checkable);
    RouteStore& store = desk.store();
    for (const QString& action :
         {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()}) {
        SCOPED_TRACE(action.toStdString());
        const bool before = store.multichannelOutputEnabled();
        EXPECT_EQ(toggle->state().checked, before);
        ASSERT_TRUE(toggle->actionInterface()->actionNames().contains(action));
        toggle->actionInterface()->doAction(action);
        // Handles the queued events once and does not wait for a condition, because the stereo
        // case expects nothing to happen and so has nothing to wait for. On surround the setting
        // must have changed by this point.
        QCoreApplication::processEvents();
        if (!GetParam().switches) {
            EXPECT_EQ(store.multichannelOutputEnabled(), before) << "a stereo output has nothing to switch";
            // The second action is tried on stereo too, from the same unchanged state. On surround
            // the two actions switch the setting over and back.
            continue;
        }
        ASSERT_EQ(store.multichannelOutputEnabled(), !before);
        EXPECT_TRUE(eventually([&] { return toggle->state().checked != before; }));
    }
}

// Six channels take the branch that adds the surround device, and two do not, so each side of the
// rule is covered by one test.
INSTANTIATE_TEST_SUITE_P(EachOutput, MultichannelSwitchTest,
                         ::testing::Values(MultichannelCase{"Stereo", 2, false}, MultichannelCase{"Surround", 6, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a screen reader reads from a value control is what the control shows, within its real range.
TEST_F(AccessibilityTreeTest, TheValueControlsReadWhatTheyShowWithinTheirRealRanges) {
    screenReaderConnects();
    const auto modes =
        all(QAccessible::Slider, [](const QString& name) { return name == QLatin1String("Routing mode"); });
    ASSERT_FALSE(modes.empty());
    QAccessibleInterface* mode = modes.front();
    QAccessibleValueInterface* modeValue = mode->valueInterface();
    ASSERT_NE(modeValue, nullptr);
    EXPECT_EQ(modeValue->minimumValue().toDouble(), 0);
    EXPECT_EQ(modeValue->maximumValue().toDouble(), 2);
    EXPECT_EQ(modeValue->minimumStepSize().toDouble(), 1);
    const auto shownMode = [&] { return modeValue->currentValue().toDouble(); };
    // The position in this list is the value the slider should show: Off is 0, Auto is 1 and On is
    // 2, within the range of 0 to 2 checked above. Changing the order would break the comparison
    // with the index below.
    const std::pair<RouteActivationMode, QString> modeNames[] = {
        {RouteActivationMode::off, QStringLiteral("Off")},
        {RouteActivationMode::automatic, QStringLiteral("Auto")},
        {RouteActivationMode::on, QStringLiteral("On")},
    };
    // Ids are copied: one that points into the store's routes would dangle once the store replaces them.
    const support::Uuid first = firstRoute().id;
    for (int index = 0; index < 3; ++index) {
        const auto& [expectedMode, expectedName] = modeNames[index];
        // The mode is set in the store and read from the control, the opposite direction to the
        // stepping test, so it also covers changes that do not come from the slider.
        desk.store().setActivationMode(expectedMode, first);
        ASSERT_TRUE(eventually([&] { return shownMode() == index; })) << expectedName.toStdString();
        EXPECT_TRUE(mode->text(QAccessible::Description).startsWith(expectedName))
            << "the mode is read by name: " << mode->text(QAccessible::Description).toStdString();
    }

    QAccessibleInterface* trim = named(QStringLiteral("Output trim"));
    ASSERT_NE(trim, nullptr);
    ASSERT_NE(trim->valueInterface(), nullptr);
    EXPECT_EQ(trim->valueInterface()->minimumValue().toDouble(), -12);
    EXPECT_EQ(trim->valueInterface()->maximumValue().toDouble(), 12);
    EXPECT_GT(trim->valueInterface()->minimumStepSize().toDouble(), 0);
    const support::Uuid edited = editedRoute().id;
    desk.store().setOutputTrim(-4.5, edited);
    EXPECT_TRUE(eventually([&] { return trim->valueInterface()->currentValue().toDouble() == -4.5; }));
    // From -4.5 one step has to give exactly -4.0, so the trim moves by 0.5 dB. These numbers have
    // exact binary forms, which is why plain equality works here.
    trim->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_TRUE(eventually([&] { return editedRoute().outputTrimDb == -4.0; })) << "a step moves the route's trim";
}

// The deck's seek bar reads the played position within the track's length; its volume knob the
// player's volume within 0 … 150 %.
TEST_F(AccessibilityTreeTest, TheDecksPositionAndVolumeReadThePlayer) {
    QTemporaryDir folder;
    // A folder that could not be made gives no track, so one assertion covers that case and a
    // failed write alike.
    const std::optional<QString> track = folder.isValid() ? DemoTrack::write(folder.path()) : std::nullopt;
    ASSERT_TRUE(track.has_value());
    LocalPlayerModel& player = deckWith(*track);
    screenReaderConnects();

    QAccessibleInterface* position = waitForNamed(QStringLiteral("Playback position"));
    ASSERT_NE(position, nullptr);
    QAccessibleValueInterface* value = position->valueInterface();
    ASSERT_NE(value, nullptr);
    // The player learns the length after the file has been added. Until then the seek bar's upper
    // end has nothing to match, and a seek has no known range.
    ASSERT_TRUE(eventually([&] { return player.durationSeconds() > 0; }));
    EXPECT_EQ(value->minimumValue().toDouble(), 0);
    EXPECT_TRUE(eventually([&] { return value->maximumValue().toDouble() == player.durationSeconds(); }));
    player.seek(3.5);
    // The bar is compared with the player's own position, both read in the same poll, so it does
    // not matter if playback moves on between polls.
    EXPECT_TRUE(
        eventually([&] { return std::abs(value->currentValue().toDouble() - player.positionSeconds()) < 1e-9; }));
    // Then the place itself is checked, with half a second of room on either side: a position from
    // 3.0 to 4.0 passes, so a little playback after the seek does no harm.
    EXPECT_NEAR(value->currentValue().toDouble(), 3.5, 0.5);

    QAccessibleInterface* volume = named(QStringLiteral("Local Library volume"));
    ASSERT_NE(volume, nullptr);
    ASSERT_NE(volume->valueInterface(), nullptr);
    EXPECT_EQ(volume->valueInterface()->minimumValue().toDouble(), 0);
    EXPECT_EQ(volume->valueInterface()->maximumValue().toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(volume->valueInterface()->currentValue().toDouble(), player.volume());
    const double before = player.volume();
    volume->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    // Just the direction is fixed, not the size of the step. The start volume must be above 0, or
    // there would be no lower value to reach.
    EXPECT_TRUE(eventually([&] { return player.volume() < before; }));
    EXPECT_TRUE(eventually([&] { return volume->valueInterface()->currentValue().toDouble() == player.volume(); }));
}

// A value an assistive technology writes (switch access, voice control) is what a drag or a key
// there would ask for: kept within the control's range, applied to the route or the player, and
// read back as applied. A number that is not a number changes nothing.
struct WrittenValue {
    // Pairs what is written with what the route or player should hold afterwards. They are equal
    // within the range; {40, 12} stands for a write beyond a control that ends at 12.
    double written;
    double applied;
};

// Describes one control for the shared check: how to find it, how to read the stored value behind
// it, and the writes to make. The writes run in order, each starting from what the one before
// left, so their order is part of the test.
struct ValueControl {
    const char* name;
    std::function<QAccessibleInterface*()> find;
    std::function<double()> stored;
    std::vector<WrittenValue> writes;
    double tolerance = 1e-9;
};

class WrittenValueTest : public AccessibilityTreeTest {
protected:
    static void expectEachWriteApplied(const ValueControl& control) {
        SCOPED_TRACE(control.name);
        for (const auto& [written, applied] : control.writes) {
            SCOPED_TRACE(::testing::Message() << "written " << written);
            // Found again for every write: a control's item may be made anew when its route changes.
            QAccessibleInterface* node = control.find();
            ASSERT_NE(node, nullptr);
            ASSERT_NE(node->valueInterface(), nullptr);
            node->valueInterface()->setCurrentValue(written);
            // Waits for the stored value first and the control's reading after it. The values in
            // the message are read once the wait has failed, so they show where things stood at
            // the end.
            EXPECT_TRUE(eventually([&] { return std::abs(control.stored() - applied) <= control.tolerance; }))
                << "applied " << control.stored() << ", expected " << applied;
            const auto readBack = [&] {
                QAccessibleInterface* shown = control.find();
                // The control may be missing for a moment while it is remade. Not-a-number then
                // makes the comparison false, so the poll goes on and does not fail or use a null
                // pointer.
                return shown ? shown->valueInterface()->currentValue().toDouble() : std::nan("");
            };
            EXPECT_TRUE(eventually([&] { return std::abs(readBack() - applied) <= control.tolerance; }))
                << "reads " << readBack() << " where " << applied << " was applied";
        }
    }

    QAccessibleInterface* firstFader() const {
        const auto bands = faders();
        return bands.empty() ? nullptr : bands.front();
    }
};

TEST_F(WrittenValueTest, EveryValueControlAppliesAWrittenValueWithinItsRange) {
    screenReaderConnects();
    const double notANumber = std::nan("");
    const support::Uuid first = firstRoute().id;
    // Looks the route up by id at every read, because the store may replace its list after a
    // write. The id must belong to an existing route, since the result is not compared with the
    // end.
    const auto routeByID = [this](const support::Uuid& id) -> const AppRoute& {
        const auto& routes = desk.store().routes();
        return *std::find_if(routes.begin(), routes.end(), [&id](const AppRoute& route) { return route.id == id; });
    };
    // The editor shows the route added last; the first row's routing mode belongs to the first route.
    const support::Uuid edited = editedRoute().id;
    // Each list ends with a write that is not a number, and its expected value is that of the row
    // before: -40 leaves the gain at -12, so -12 must still stand. A row put between them would
    // change what the last one expects. The routing mode also takes 0.4, which has to land on 0;
    // it follows a 2, so that landing is a visible change.
    const ValueControl editorControls[] = {
        {"first band fader",
         [this] { return firstFader(); },
         [&] { return routeByID(edited).customEQBands.front().gainDb; },
         {{3, 3}, {-5, -5}, {40, 12}, {-40, -12}, {notANumber, -12}}},
        {"output trim",
         [this] { return named(QStringLiteral("Output trim")); },
         [&] { return routeByID(edited).outputTrimDb; },
         {{6, 6}, {-4.5, -4.5}, {30, 12}, {-30, -12}, {notANumber, -12}}},
        {"routing mode",
         [this] { return one(QAccessible::Slider, QStringLiteral("Routing mode")); },
         [&] { return RouteRowModel::activationIndex(routeByID(first).activationMode); },
         {{2, 2}, {0.4, 0}, {1, 1}, {9, 2}, {-3, 0}, {notANumber, 0}}},
    };
    // The editor's controls are done before the deck is added, because deckWith selects the deck's
    // route and the editor shows the selected one.
    for (const ValueControl& control : editorControls) expectEachWriteApplied(control);

    QTemporaryDir folder;
    const std::optional<QString> track = folder.isValid() ? DemoTrack::write(folder.path()) : std::nullopt;
    ASSERT_TRUE(track.has_value());
    LocalPlayerModel& player = deckWith(*track);
    ASSERT_NE(waitForNamed(QStringLiteral("Playback position")), nullptr);
    ASSERT_TRUE(eventually([&] { return player.durationSeconds() > 0; }));
    // Read after the wait above, as the expected positions are worked out from it. A track of 10
    // seconds would be asked for 5, -20 and 70, and should stand at 5, 0 and 10.
    const double length = player.durationSeconds();
    // The volume has to agree to within 1e-9 and is held between 0 and 1.5. The position gets 0.25
    // seconds of room, since it can move between the write and the reading.
    const ValueControl deckControls[] = {
        {"deck volume",
         [this] { return named(QStringLiteral("Local Library volume")); },
         [&] { return player.volume(); },
         {{0.5, 0.5}, {1.2, 1.2}, {4, 1.5}, {-1, 0}, {notANumber, 0}}},
        {"playback position",
         [this] { return named(QStringLiteral("Playback position")); },
         [&] { return player.positionSeconds(); },
         {{length / 2, length / 2}, {-20, 0}, {length + 60, length}},
         0.25},
    };
    for (const ValueControl& control : deckControls) expectEachWriteApplied(control);
}

// Return and Enter press the focused button as Space does.
TEST_F(AccessibilityTreeTest, ReturnAndEnterPressTheFocusedButton) {
    // Qt reports the Enter key of the number pad as a key of its own with the keypad modifier, so
    // it needs a case besides Return. Space is the reference the other two are measured against.
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Return", Qt::Key_Return, Qt::NoModifier},
                {"Enter", Qt::Key_Enter, Qt::KeypadModifier},
                {"Space", Qt::Key_Space, Qt::NoModifier}};
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        QAccessibleInterface* button = one(QAccessible::Button, QStringLiteral("Open settings"));
        ASSERT_NE(button, nullptr);
        auto* item = qobject_cast<QQuickItem*>(button->object());
        ASSERT_NE(item, nullptr);
        // An item has active focus just while its window is active, so the window is asked for
        // first. The key goes to whichever item has the focus; without the wait it could reach
        // another one.
        window->requestActivate();
        item->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(eventually([&] { return item->hasActiveFocus(); }));
        QTest::keyClick(window, key.key, key.modifiers);
        EXPECT_TRUE(eventually([this] { return windowModel()->property("isPresentingSettings").toBool(); }));
        // Closes the sheet before the next key is tried. With the flag still set, that round would
        // pass without its key having pressed anything.
        closeSettings();
    }
}

// After a pick by keyboard, Tab leads on from the new route's row through the desk to the top bar's
// settings button, and never rests on an item that is not shown (a closed sheet).
TEST_F(AccessibilityTreeTest, AfterAKeyboardPickTabLeadsThroughTheDeskToTheSettingsButton) {
    QMetaObject::invokeMethod(windowModel(), "openProcessPicker");
    // A row of the picker (the desk's own rows carry the names of the apps already routed).
    QQuickItem* row = nullptr;
    ASSERT_TRUE(eventually([&] {
        // The rows are told by their object name, and the loop runs to the end, so the last
        // visible row is taken. A poll that finds none leaves the pointer null and the wait goes
        // on.
        for (QAccessibleInterface* node : tree(root()))
            if (node->object()->objectName() == QLatin1String("processRow") && !node->state().invisible)
                row = qobject_cast<QQuickItem*>(node->object());
        return row != nullptr;
    })) << "the picker offers an app that is not on the desk";
    const auto routesBefore = desk.store().routes().size();
    window->requestActivate();
    row->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(eventually([&] { return row->hasActiveFocus(); }));
    QTest::keyClick(window, Qt::Key_Return);
    // The closed picker is awaited before the routes are counted, so the new route is looked for
    // after the pick has run its course.
    ASSERT_TRUE(eventually([this] { return !windowModel()->property("isPresentingProcessPicker").toBool(); }));
    ASSERT_EQ(desk.store().routes().size(), routesBefore + 1) << "Return picked the row";

    QAccessibleInterface* settings = one(QAccessible::Button, QStringLiteral("Open settings"));
    ASSERT_NE(settings, nullptr);
    auto* settingsButton = qobject_cast<QQuickItem*>(settings->object());
    bool reached = false;
    // The limit of 80 presses ends the loop if Tab goes round without meeting the button. The loop
    // also stops at the first arrival, so the stops checked are those on the way there.
    for (int press = 0; press < 80 && !reached; ++press) {
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem* focused = window->activeFocusItem();
        ASSERT_NE(focused, nullptr);
        // isVisible also takes the parents into account, so an item in a closed sheet fails here
        // even if it is not hidden itself. An ASSERT ends the test at the first such stop, and the
        // message names it.
        ASSERT_TRUE(focused->isVisible()) << "Tab rests on a hidden " << focused->metaObject()->className() << " '"
                                          << focused->objectName().toStdString() << "'";
        reached = focused == settingsButton;
    }
    EXPECT_TRUE(reached) << "Tab never reaches Open settings";
}

}  // namespace
}  // namespace sorvane::testing
