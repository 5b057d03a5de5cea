// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/main_window_model.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/engagement/retention_enumerations.h"
#include "core/lyrics/remote_lyrics_consent.h"
#include "core/support/settings_registry.h"
#include "player/fake_player_engine.h"
#include "store/route_store_fixture.h"
#include "ui/engagement/retention_controller.h"
#include "ui/shell/main_window_geometry.h"

namespace sorvane {
namespace {

// Runs the window's model against a route store from the base fixture, with a fake engine in place
// of real playback. The tests call the model as the window would, then check what it reports and
// what reached the store or the stored defaults. Table tests that need a clean start build a new
// store and model for each row, but all of them share the fixture's defaults, so values written
// there outlive a row unless they are set again or removed.
class MainWindowModelTest : public testing::RouteStoreFixture {
protected:
    MainWindowModelTest() { model.setStore(store.get()); }

    // The player deck with a current track, as when the user plays a file on it.
    void playATrack() {
        // The engine is attached before the file is added, so the deck has something to play the
        // track on when it arrives.
        store->playerModel()->attach(playerEngine);
        store->playerModel()->addFiles({"/music/song.flac"});
        // A fatal assertion in a helper returns only from the helper. The calling test goes on and
        // has to check its own preconditions.
        ASSERT_TRUE(store->playerModel()->currentTrack().has_value());
    }

    // The platform exposes a shown window through the window system's event queue.
    static void waitUntilExposed(QWindow& window) {
        // Exposure arrives as an event, so events are handled until it does. The limit of 200
        // rounds with at most 10 ms each, about two seconds, turns a window that is never exposed
        // into a failure instead of a hang.
        for (int round = 0; round < 200 && !window.isExposed(); ++round)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(window.isExposed());
    }

    // Members are destroyed in reverse order, so the store must stay above the model, which was
    // given a plain pointer to it.
    std::unique_ptr<RouteStore> store = makeStore();
    std::shared_ptr<testing::FakePlayerEngine> playerEngine = std::make_shared<testing::FakePlayerEngine>();
    MainWindowModel model;
};

TEST_F(MainWindowModelTest, LyricsPanelIsVisibleOnlyWhenOpenInTheDeskWithATrack) {
    struct Case {
        const char* name;
        bool open;
        MainViewMode mode;
        bool track;
        bool expected;
    };
    // The first row meets all three conditions and each later row breaks exactly one, so every
    // condition is shown to matter by itself.
    const Case cases[] = {
        {"open, desk, track", true, MainViewMode::eq, true, true},
        {"closed", false, MainViewMode::eq, true, false},
        {"community view", true, MainViewMode::community, true, false},
        {"no track", true, MainViewMode::eq, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each row keeps the track added in one row from reaching the "no track"
        // row. It is declared before the model so that it outlives it.
        auto fresh = makeStore();
        MainWindowModel subject;
        subject.setStore(fresh.get());
        if (c.track) {
            fresh->playerModel()->attach(std::make_shared<testing::FakePlayerEngine>());
            fresh->playerModel()->addFiles({"/music/song.flac"});
        }
        fresh->setViewMode(c.mode);
        // Set in every row, closed ones included, because the choice is stored and would otherwise
        // carry over from the row before.
        subject.setLyricsPanelOpen(c.open);
        EXPECT_EQ(subject.lyricsPanelVisible(), c.expected);
        // The width follows whether the panel is visible, not whether it is open: with no track,
        // an open panel still leaves the minimum at 1280.
        EXPECT_EQ(subject.minimumWidth(), c.expected ? 1590 : 1280) << "window on no screen";
    }
}

TEST_F(MainWindowModelTest, ClosingTheLyricsPanelStoresTheChoice) {
    // Without a track the panel would be hidden anyway, and closing it would prove nothing.
    playATrack();
    model.setLyricsPanelOpen(true);
    ASSERT_TRUE(model.lyricsPanelVisible());
    model.closeLyricsPanel();
    EXPECT_FALSE(model.lyricsPanelVisible());
    // The choice has to reach the stored defaults, not just the model.
    EXPECT_EQ(defaults.get<bool>(settings::lyricsPanelOpen.key), false);
}

TEST_F(MainWindowModelTest, ASettingWrittenByAnotherViewRedrawsTheWindow) {
    int changes = 0;
    QObject::connect(&model, &MainWindowModel::changed, [&] { ++changes; });
    // These go straight to the defaults, past the model's own setters, as another view would write
    // them. An absent key reads as on for both transparency reduction and themes, so writing false
    // there is a real change.
    const std::pair<std::string_view, support::UserDefaults::Value> writes[] = {
        {settings::lyricsPanelOpen.key, true},     {settings::onboardingCompleted.key, true},
        {settings::alwaysMinimalMotion.key, true}, {settings::reduceTransparency.key, false},
        {settings::themesEnabled.key, false},      {settings::themeSelection.key, std::string("rock")},
    };
    for (const auto& [key, value] : writes) {
        SCOPED_TRACE(key);
        // The count is taken anew for each key, so one key's signal cannot cover for another key
        // that is not observed.
        const int before = changes;
        defaults.set(key, value);
        // Gives a notice that travels through the event queue the chance to arrive before the
        // count is read.
        QCoreApplication::processEvents();
        // More than one signal per write is acceptable; what matters is that the window hears of
        // it at all.
        EXPECT_GT(changes, before);
    }
}

TEST_F(MainWindowModelTest, ActiveThemeFollowsTheStoredSelection) {
    struct Case {
        const char* name;
        std::optional<bool> enabled;
        std::optional<std::string> selection;
        const char* selected;
        const char* active;
    };
    // The selection and the theme in use are separate values. With themes switched off, "rock"
    // stays selected while "flat" is active, so switching them on again restores the choice. An
    // unknown name such as "polka" falls back to "flat" in both.
    const Case cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, "flat", "flat"},
        {"a preset", std::nullopt, "rock", "rock", "rock"},
        {"an empty name", true, "", "flat", "flat"},
        {"an unknown name", true, "polka", "flat", "flat"},
        {"themes switched off", false, "rock", "rock", "flat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both keys are removed first, so a row without a value tests an absent key and not what
        // the previous row left.
        defaults.remove(settings::themesEnabled.key);
        defaults.remove(settings::themeSelection.key);
        if (c.enabled) defaults.set(settings::themesEnabled.key, *c.enabled);
        if (c.selection) defaults.set(settings::themeSelection.key, *c.selection);
        EXPECT_EQ(model.selectedTheme(), QString(c.selected));
        EXPECT_EQ(model.activeTheme(), QString(c.active));
    }
}

TEST_F(MainWindowModelTest, EnvironmentValuesSeparateCalmMotionFromDecorativeMotion) {
    struct Case {
        const char* name;
        bool playing, systemReduceMotion, alwaysMinimal, lowPower, dimFlashing, systemReduceTransparency;
        // Without a value the key is removed, and an absent key counts as reducing transparency.
        std::optional<bool> userReduceTransparency;
        bool minimal, decorative, transparency;
    };
    // Minimal motion follows playback, low power, the system's reduced motion and the user's own
    // switch. Decorative motion is cut by the last two and by dimmed flashing lights, but not by
    // playback or low power. Transparency is reduced by the stored setting, the system setting or
    // low power. Most rows store false for transparency, so the default does not hide the effect
    // of the other inputs.
    const Case cases[] = {
        {"nothing set", false, false, false, false, false, false, false, false, false, false},
        {"stored transparency default", false, false, false, false, false, false, std::nullopt, false, false, true},
        {"deck playing", true, false, false, false, false, false, false, true, false, false},
        {"low power", false, false, false, true, false, false, false, true, false, true},
        {"dim flashing lights", false, false, false, false, true, false, false, false, true, false},
        {"system reduce motion", false, true, false, false, false, false, false, true, true, false},
        {"always minimal", false, false, true, false, false, false, false, true, true, false},
        {"system reduce transparency", false, false, false, false, false, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fresh = makeStore();
        auto engine = std::make_shared<testing::FakePlayerEngine>();
        MainWindowModel subject;
        subject.setStore(fresh.get());
        if (c.playing) {
            fresh->playerModel()->attach(engine);
            fresh->playerModel()->addFiles({"/music/song.flac"});
        }
        // The defaults are shared by all rows, so both stored settings are written or removed each
        // time.
        defaults.set(settings::alwaysMinimalMotion.key, c.alwaysMinimal);
        if (c.userReduceTransparency) {
            defaults.set(settings::reduceTransparency.key, *c.userReduceTransparency);
        } else {
            defaults.remove(settings::reduceTransparency.key);
        }
        // The system's state is handed to the model through setters, so the rows do not depend on
        // the settings of the machine.
        subject.setSystemReduceMotion(c.systemReduceMotion);
        subject.setSystemReduceTransparency(c.systemReduceTransparency);
        subject.setDimFlashingLights(c.dimFlashing);
        subject.setSystemLowPower(c.lowPower);
        // Low power is passed on to the store as well, so the model and the store must agree.
        EXPECT_EQ(fresh->isLowPowerMode(), c.lowPower);
        EXPECT_EQ(subject.environmentLowPower(), c.lowPower);
        EXPECT_EQ(subject.environmentMinimalMotion(), c.minimal);
        EXPECT_EQ(subject.environmentReduceDecorativeMotion(), c.decorative);
        EXPECT_EQ(subject.environmentReduceTransparency(), c.transparency);
    }
}

TEST_F(MainWindowModelTest, EditorColumnShowsOnlyARouteTheStoreStillHolds) {
    addApp("com.spotify.Client");
    const support::Uuid id = addRouteFor(*store, "com.spotify.Client");
    // The editor shows the new route without a separate selection call, so adding a route also
    // selects it.
    EXPECT_EQ(model.editorRouteID(), QString::fromStdString(id.toString()));
    store->removeRoute(id);
    // Selecting the removed id again leaves a selection that points at nothing. The model has to
    // look the route up in the store, since the selected id alone would name a route that is gone.
    store->setSelectedRouteID(id);
    EXPECT_TRUE(model.editorRouteID().isEmpty());
}

TEST_F(MainWindowModelTest, DestinationsOpenTheScreenTheyName) {
    struct Case {
        const char* name;
        RetentionDestination destination;
        int routes;
        // May be true only in rows with at least two routes, because the second id is read by
        // index.
        bool preselectSecond;
        bool community;
        int expectedSelection;  // index into the routes, -1 for none
        bool pickerRequested;
        bool onboarding;
    };
    // The editor rows show that an existing selection is kept and that the first route is chosen
    // only when there is none. The picker also needs a route to work on: with two routes it
    // selects the first and is requested, with none the request is not raised.
    const Case cases[] = {
        {"setup", RetentionDestination::setup, 1, false, true, -1, false, true},
        {"route list", RetentionDestination::routeList, 1, false, true, -1, false, false},
        {"editor selects the first route", RetentionDestination::eqEditor, 2, false, true, 0, false, false},
        {"editor keeps the selection", RetentionDestination::eqEditor, 2, true, false, 1, false, false},
        {"picker with routes", RetentionDestination::correctionPicker, 2, false, true, 0, true, false},
        {"picker without routes raises nothing", RetentionDestination::correctionPicker, 0, false, true, -1, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fresh = makeStore();
        MainWindowModel subject;
        subject.setStore(fresh.get());
        std::vector<support::Uuid> ids;
        for (int i = 0; i < c.routes; ++i) {
            const std::string bundle = "org.example.App" + std::to_string(i);
            addApp(bundle);
            ids.push_back(addRouteFor(*fresh, bundle));
        }
        // Adding routes changes the selection, so it is put into the row's starting state only
        // after all of them exist.
        fresh->setSelectedRouteID(c.preselectSecond ? std::optional(ids[1]) : std::nullopt);
        // Starting in the community view makes the switch back to the desk visible. The row that
        // keeps its selection starts in the desk instead.
        if (c.community) fresh->setViewMode(MainViewMode::community);
        subject.handleRetentionDestination(c.destination);
        // Setup opens the tour over the window, and the view mode behind it is left open by this
        // test.
        if (c.destination != RetentionDestination::setup) {
            EXPECT_EQ(fresh->viewMode(), MainViewMode::eq);
        }
        const std::optional<support::Uuid> selected =
            c.expectedSelection < 0 ? std::nullopt : std::optional(ids[static_cast<std::size_t>(c.expectedSelection)]);
        EXPECT_EQ(fresh->selectedRouteID(), selected);
        EXPECT_EQ(fresh->isCorrectionPickerRequested(), c.pickerRequested);
        EXPECT_EQ(subject.isPresentingOnboarding(), c.onboarding);
    }
}

TEST_F(MainWindowModelTest, PlayerDeckDestinationCreatesAndSelectsThePlayerRoute) {
    ASSERT_FALSE(store->hasLocalPlayerRoute());
    model.handleRetentionDestination(RetentionDestination::playerDeck);
    ASSERT_TRUE(store->hasLocalPlayerRoute());
    // The route is looked up through the selection, so this covers that the new route was selected
    // as well as created.
    const auto selected = store->route(*store->selectedRouteID());
    ASSERT_TRUE(selected.has_value());
    EXPECT_EQ(selected->kind, RouteKind::localPlayer);
}

TEST_F(MainWindowModelTest, RequestedDestinationIsRoutedAndClearedEachTime) {
    model.continueActivationChecklist();
    EXPECT_TRUE(model.isPresentingOnboarding());
    // The request is consumed once it has been routed, so a later request for the same destination
    // counts as a new one.
    EXPECT_FALSE(store->retention().requestedDestination().has_value());
    // Finishing closes the tour and stores that it was completed. The second request below shows
    // that a completed tour can still be opened again.
    model.finishOnboarding("routeList");
    EXPECT_FALSE(model.isPresentingOnboarding());
    EXPECT_EQ(defaults.get<bool>(settings::onboardingCompleted.key), true);
    model.continueActivationChecklist();
    EXPECT_TRUE(model.isPresentingOnboarding()) << "the same destination requested again is routed again";
}

TEST_F(MainWindowModelTest, CardsHideWhileTheTourIsPresented) {
    model.continueActivationChecklist();
    // Asserted because the two checks below are about the tour hiding the cards, which means
    // nothing if it is not up.
    ASSERT_TRUE(model.isPresentingOnboarding());
    EXPECT_FALSE(model.showsActivationChecklist());
    EXPECT_TRUE(model.nudgeCard().isEmpty());
}

TEST_F(MainWindowModelTest, FeedbackDiagnosticsCarryOnlyTheFailureCountAndChannel) {
    // With no failures there is nothing to report, so the summary is empty and not a line with a
    // zero.
    EXPECT_TRUE(model.feedbackDiagnosticSummary().isEmpty());
    for (int i = 0; i < 3; ++i)
        store->retention().recordRouteStart(RetentionRouteKind::app, RetentionOutcome::permissionDenied);
    // The number is the three failures recorded above. Neither the route kind nor the denied
    // permission appears in the text, so what the user sends stays coarse.
    EXPECT_EQ(model.feedbackDiagnosticSummary(),
              QStringLiteral("Coarse diagnostics: 3 recent route-start failures; distribution appstore"));
}

TEST_F(MainWindowModelTest, FeedbackNudgeOpensFeedbackAndLetsTheCardGo) {
    RetentionController& retention = store->retention();
    for (int i = 0; i < 3; ++i) retention.recordRouteStart(RetentionRouteKind::app, RetentionOutcome::engineFailure);
    // The failures are recorded first and the card is read after this call, with the store's
    // routes passed in as they stand.
    retention.observeListening(now, 1.0, false, false, store->routes(), false, false, false);
    ASSERT_EQ(model.nudgeCard(), QStringLiteral("feedback"));
    // One call does two things: it opens the feedback sheet and takes the card away.
    model.openNudge();
    EXPECT_TRUE(model.isPresentingFeedback());
    EXPECT_TRUE(model.nudgeCard().isEmpty());
    // The stored state does not list this nudge as dismissed, so hiding the card here is not a
    // permanent refusal.
    EXPECT_FALSE(retention.state().dismissedNudges.contains(RetentionNudge::feedback)) << "dismissed for now only";
}

TEST_F(MainWindowModelTest, LaunchAtLoginNudgeCountsOnlyWhenTheLoginItemIsOn) {
    for (const bool registers : {false, true}) {
        SCOPED_TRACE(registers ? "login item registered" : "registration failed");
        // Three listening days and an Auto route make the login item the card to show.
        RetentionStateV1 state = RetentionStateV1::fresh(now, support::Uuid::random());
        // Three different days are needed; the same day repeated would not stand for three days of
        // listening.
        state.valueDays = {"2023-03-01", "2023-03-02", "2023-03-03"};
        // Kept in a variable because the iterators passed on the next line must both come from the
        // same string.
        const std::string encoded = state.encode();
        // Written before the store is made, so that the new store's retention controller starts
        // from this history.
        defaults.set(settings::retentionState.key, support::UserDefaults::Bytes(encoded.begin(), encoded.end()));
        auto fresh = makeStore();
        MainWindowModel subject;
        subject.setStore(fresh.get());
        int enableCalls = 0;
        // Takes the place of registering the login item with the system. Its return value tells
        // the model whether the registration worked.
        subject.setLaunchAtLoginEnabler([&] {
            ++enableCalls;
            return registers;
        });
        addApp("org.example.Radio");
        const support::Uuid route = addRouteFor(*fresh, "org.example.Radio");
        fresh->setGenre(GenrePreset::rock, route);
        // The route is made automatic before listening is observed, because the routes are handed
        // over in that call.
        fresh->setActivationMode(RouteActivationMode::automatic, route);
        RetentionController& retention = fresh->retention();
        retention.observeListening(now, 1.0, false, false, fresh->routes(), false, false, false);
        ASSERT_EQ(subject.nudgeCard(), QStringLiteral("launchAtLogin"));

        subject.openNudge();
        // The enabler is called once whether or not it succeeds, so a failure is not retried on
        // its own.
        EXPECT_EQ(enableCalls, 1);
        // The feature counts as used only after a successful registration. On failure the card
        // stays, and the user can try again.
        EXPECT_EQ(retention.state().featuresUsed.contains(RetentionFeature::launchAtLogin), registers);
        EXPECT_EQ(subject.nudgeCard().isEmpty(), registers) << "a failed registration keeps the card";
        defaults.remove(settings::retentionState.key);
    }
}

TEST_F(MainWindowModelTest, SettingsActionsHandOverToTheTourAndFeedback) {
    model.openSettings();
    // The settings panel closes as the tour opens, so the two are not shown together.
    model.replayTourFromSettings();
    EXPECT_FALSE(model.isPresentingSettings());
    EXPECT_TRUE(model.isPresentingOnboarding());
    // The tour from the step before has not been finished, and the settings panel must still open
    // and hand over to feedback.
    model.openSettings();
    model.sendFeedbackFromSettings();
    EXPECT_FALSE(model.isPresentingSettings());
    EXPECT_TRUE(model.isPresentingFeedback());
    model.closeFeedback();
    EXPECT_FALSE(model.isPresentingFeedback());
}

// Each way to the feedback sheet records one opening, and the settings panel gives way to it.
TEST_F(MainWindowModelTest, EveryWayToFeedbackRecordsOneOpening) {
    // Counts the stored openings each time it is called, so the calls before and after a press can
    // be compared.
    const auto openings = [this] {
        const auto& events = store->retention().state().preConsentEvents;
        return std::count_if(events.begin(), events.end(), [](const RetentionEvent& event) {
            return event.kind == RetentionEventKind::feedbackOpened;
        });
    };
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"the top bar", [this] { model.openFeedback(); }},
        {"settings",
         [this] {
             model.openSettings();
             model.sendFeedbackFromSettings();
         }},
    };
    // Events are looked for in the list kept before consent, so the count is meaningful only while
    // the user has not decided.
    ASSERT_EQ(store->retention().state().analyticsConsent, AnalyticsConsent::undecided);
    for (const auto& [way, press] : ways) {
        SCOPED_TRACE(way);
        // Only the difference counts, because the openings of earlier ways stay in the list.
        const auto before = openings();
        press();
        EXPECT_EQ(openings() - before, 1);
        EXPECT_TRUE(model.isPresentingFeedback());
        EXPECT_FALSE(model.isPresentingSettings());
        // The sheet is closed again so that the next way has to open it itself; otherwise the
        // check for it would pass without any effect.
        model.closeFeedback();
    }
}

// The add-route buttons toggle the one picker, the start-up flag opens it and a pick or Escape
// closes it; the window hears of each real change once.
TEST_F(MainWindowModelTest, TheProcessPickerFlagFollowsEachRequest) {
    int changes = 0;
    QObject::connect(&model, &MainWindowModel::changed, [&changes] { ++changes; });
    struct Step {
        const char* name;
        void (MainWindowModel::*request)();
        bool open;
        bool announced;
    };
    // The steps run in order on one model, so each row starts where the previous one ended.
    // Opening an open picker and closing a closed one change nothing and stay silent, while a
    // toggle always flips the state and is announced.
    const Step steps[] = {
        {"toggle", &MainWindowModel::toggleProcessPicker, true, true},
        {"toggle again", &MainWindowModel::toggleProcessPicker, false, true},
        {"open", &MainWindowModel::openProcessPicker, true, true},
        {"open again", &MainWindowModel::openProcessPicker, true, false},
        {"close", &MainWindowModel::closeProcessPicker, false, true},
        {"close again", &MainWindowModel::closeProcessPicker, false, false},
        {"open after closing", &MainWindowModel::openProcessPicker, true, true},
        {"toggle an open picker", &MainWindowModel::toggleProcessPicker, false, true},
    };
    EXPECT_FALSE(model.isPresentingProcessPicker());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Taken before each request, so the difference must be exactly one for a real change and
        // zero otherwise.
        const int before = changes;
        (model.*step.request)();
        EXPECT_EQ(model.isPresentingProcessPicker(), step.open);
        EXPECT_EQ(changes - before, step.announced ? 1 : 0);
    }
}

TEST_F(MainWindowModelTest, LyricsAttestationAnswersAreStored) {
    // The second pass starts with a "yes" already stored. The question must still come up, and the
    // new "no" must replace the old answer.
    for (const bool owns : {true, false}) {
        SCOPED_TRACE(owns ? "yes" : "no");
        model.noteFirstRemoteLyricsSync();
        ASSERT_TRUE(model.isPresentingLyricsAttestation());
        model.answerLyricsAttestation(owns);
        EXPECT_FALSE(model.isPresentingLyricsAttestation());
        EXPECT_EQ(defaults.get<bool>(settings::remoteLyricsAttestation.key), owns);
    }
}

TEST_F(MainWindowModelTest, WindowKeepsItsMinimumAndReportsWhetherItIsSeen) {
    QWindow window;
    // Smaller than the minimum on both sides, so attaching the window has to enlarge it as well as
    // set its limit.
    window.resize(400, 300);
    model.setWindow(&window);
    // Calculated from the real screen, because a small one caps the minimum. The first argument is
    // false as no lyrics panel is visible.
    const QSizeF expected = MainWindowGeometry::minimumSize(false, QRectF(window.screen()->availableGeometry()));
    EXPECT_EQ(QSizeF(window.minimumSize()), expected);
    EXPECT_EQ(QSizeF(window.size()), expected);
    window.show();
    // Being shown is not enough to count as seen, so the test waits for the exposure before
    // checking.
    waitUntilExposed(window);
    EXPECT_TRUE(store->isUIVisible());
    // No events are processed between this call and the checks, so the store must learn of the
    // change as the window's state changes. The same holds for hiding the window below.
    window.showMinimized();
    EXPECT_FALSE(store->isUIVisible());
    EXPECT_FALSE(model.environmentUIVisible());
    window.showNormal();
    waitUntilExposed(window);
    EXPECT_TRUE(store->isUIVisible());
    window.hide();
    EXPECT_FALSE(store->isUIVisible());
}

// A window that is shown but not exposed (unmapped, or not yet mapped) is seen by nobody: the meters
// tick as slowly as for a hidden window until the window system exposes it.
TEST_F(MainWindowModelTest, AShownWindowThatIsNotExposedTicksLikeAHiddenOne) {
    addApp("org.example.Player");
    const auto id = addRouteFor(*store, "org.example.Player");
    QWindow window;
    // The window is attached while still hidden, so that the meters start at the slow rate.
    model.setWindow(&window);
    store->startAudio(id, false);
    // Measured with audio running and the window hidden; the later intervals are compared with
    // this value and not with a fixed number.
    const double hiddenInterval = store->meterTimerInterval();
    window.show();
    // The test depends on the moment between showing and exposing. A platform that exposes at once
    // leaves nothing to check here, so it fails with a message that says so.
    ASSERT_FALSE(window.isExposed()) << "the platform exposed the window before its events were processed";
    // The window already reports itself as a normal window here, so its visibility alone cannot
    // tell whether anyone sees it.
    EXPECT_EQ(window.visibility(), QWindow::Windowed);
    EXPECT_FALSE(store->isUIVisible());
    EXPECT_FALSE(model.environmentUIVisible());
    EXPECT_DOUBLE_EQ(store->meterTimerInterval(), hiddenInterval);
    waitUntilExposed(window);
    EXPECT_TRUE(store->isUIVisible());
    EXPECT_TRUE(model.environmentUIVisible());
    // A shorter interval means faster ticks, which are worth their cost only once the window can
    // be seen.
    EXPECT_LT(store->meterTimerInterval(), hiddenInterval);
}

}  // namespace
}  // namespace sorvane
