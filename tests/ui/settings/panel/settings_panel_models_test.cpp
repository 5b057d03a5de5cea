// SPDX-License-Identifier: GPL-3.0-or-later
// The settings panel's models over a route store: the comfort switches' stored settings, the
// privacy card's retention operations and login rule, the update card's dispatch between an
// updater and the feed checker, and the language card's choice and relaunch.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/updates/zephra_external_updater.h"
#include "store/route_store_fixture.h"
#include "ui/engagement/retention_controller.h"
#include "ui/settings/language_settings_model.h"
#include "ui/settings/privacy_settings_model.h"
#include "ui/settings/settings_sheet_model.h"
#include "ui/settings/software_update_settings_model.h"
#include "ui/system/application_relauncher.h"

namespace sorvane::testing {
namespace {

// A login item controller that refuses to register, as the desktop's does when the autostart
// folder cannot be written.
class RefusingLoginItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY changed)
public:
    // Off at first, so a request is refused until a test allows it. `requests` counts refused ones
    // too, which separates "asked and refused" from "never asked".
    bool accepts = false;
    bool enabled = false;
    int requests = 0;
    bool isEnabled() const { return enabled; }
    // The class is known only to this test, so the model has to reach it by name through the
    // meta-object. That is why this is invokable and the state is a property.
    Q_INVOKABLE void setEnabled(bool on) {
        ++requests;
        if (accepts) enabled = on;
        emit changed();
    }
signals:
    void changed();
};

class SettingsPanelModelsTest : public RouteStoreFixture {
protected:
    // The updater hooks are static and the tests' lambdas capture locals by reference. Left in
    // place, they would be called in a later test after those locals are gone.
    void TearDown() override {
        ZephraExternalUpdater::checkForUpdates = nullptr;
        ZephraExternalUpdater::isAutomaticInstallEnabled = nullptr;
        ZephraExternalUpdater::setAutomaticInstallEnabled = nullptr;
        // No later test may start a process or quit through hooks that point into this one.
        ApplicationRelauncher::shared().setHooks(
            {[](const QString&, const QStringList&) { return false; }, {}, {}, [] {}});
    }

    // Built by the initializer, after the base fixture and before the test body, so tests can use
    // it from their first line.
    std::unique_ptr<RouteStore> store = makeStore();
};

TEST_F(SettingsPanelModelsTest, ComfortSwitchesStartFromTheirDefaultsAndWriteTheSharedSettings) {
    SettingsSheetModel sheet;
    sheet.setStore(store.get());
    // Nothing has been stored yet, so these are the defaults: reduced transparency and genre
    // themes are on, minimal motion is off.
    EXPECT_FALSE(sheet.alwaysMinimalMotion());
    EXPECT_TRUE(sheet.reduceTransparency());
    EXPECT_TRUE(sheet.genreThemesEnabled());

    int changes = 0;
    QObject::connect(&sheet, &SettingsSheetModel::changed, [&] { ++changes; });
    sheet.setReduceTransparency(false);
    sheet.setAlwaysMinimalMotion(true);
    // The keys are spelled out so that renaming one fails here; under a new name a user's stored
    // choice would no longer be found.
    EXPECT_EQ(defaults.get<bool>("Zephra.a11y.reduceTransparency.v1"), false);
    EXPECT_EQ(defaults.get<bool>("Zephra.a11y.alwaysMinimalMotion.v1"), true);
    // Another view writing the same key redraws the switch.
    defaults.set("Zephra.themes.enabled.v1", false);
    // Gives a notification that waits in the event queue the chance to reach the model before it
    // is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheet.genreThemesEnabled());
    // Two switches and one outside write make three. More is allowed, because an extra redraw does
    // no harm.
    EXPECT_GE(changes, 3);
    // The test build is a store build: no LOCATION card.
    EXPECT_FALSE(sheet.cards().contains("location"));
}

TEST_F(SettingsPanelModelsTest, TheLoginItemCountsAsUsedOnlyWhenSwitchingItOnLeftItOn) {
    PrivacySettingsModel privacy;
    privacy.setStore(store.get());
    RefusingLoginItem loginItem;
    // Reads the state anew at each call. The features form a set, so the result is 0 or 1 however
    // often the switch is used.
    const auto used = [&] { return store->retention().state().featuresUsed.count(RetentionFeature::launchAtLogin); };

    // The request is made and the item stays off. Counting has to depend on the state afterwards,
    // not on the request.
    privacy.setLaunchAtLogin(&loginItem, true);
    EXPECT_EQ(loginItem.requests, 1);
    EXPECT_EQ(used(), 0u);

    loginItem.accepts = true;
    // This request is accepted but switches off, which is not a use of the feature.
    privacy.setLaunchAtLogin(&loginItem, false);
    EXPECT_EQ(used(), 0u);
    privacy.setLaunchAtLogin(&loginItem, true);
    EXPECT_EQ(used(), 1u);
    // A missing controller must simply be tolerated; getting past this line is the whole check.
    privacy.setLaunchAtLogin(nullptr, true);
}

TEST_F(SettingsPanelModelsTest, PrivacyCardFollowsTheRetentionController) {
    PrivacySettingsModel privacy;
    privacy.setStore(store.get());
    EXPECT_FALSE(privacy.analyticsEnabled());
    EXPECT_FALSE(privacy.remindersAvailable());
    EXPECT_FALSE(privacy.weeklySummary().isEmpty());

    privacy.setAnalyticsEnabled(true);
    EXPECT_TRUE(privacy.analyticsEnabled());
    privacy.setAnalyticsEnabled(false);
    EXPECT_FALSE(privacy.analyticsEnabled());
    // Switching analytics off only stops it. The history counts as deleted after its own button
    // alone.
    EXPECT_FALSE(privacy.historyDeleted());

    privacy.deleteAnalyticsHistory();
    // A second press must leave the label standing and not toggle it.
    privacy.deleteAnalyticsHistory();
    EXPECT_TRUE(privacy.historyDeleted());
    // A new panel starts without the label.
    PrivacySettingsModel reopened;
    // The same store is used, so the missing label shows that it belongs to the model and not to
    // the recorded state.
    reopened.setStore(store.get());
    EXPECT_FALSE(reopened.historyDeleted());
}

TEST_F(SettingsPanelModelsTest, TheCheckButtonPrefersTheUpdatersCheckAndOtherwiseRunsTheFeedCheck) {
    SoftwareUpdateSettingsModel updates;
    updates.setCheckerObject(store->updateChecker());
    // No reader for the automatic install setting is registered, so there is nothing for the
    // switch to show.
    EXPECT_FALSE(updates.showsAutomaticInstall());
    EXPECT_EQ(updates.statusLabel(), "v" + store->updateChecker()->currentShortVersion());

    int updaterChecks = 0;
    // Registered after the model was made, so the model has to look for the hook at each press and
    // not once at construction.
    ZephraExternalUpdater::checkForUpdates = [&] { ++updaterChecks; };
    updates.checkForUpdates();
    EXPECT_EQ(updaterChecks, 1);
    // Still idle: a check taken by the updater must not start the feed check as well.
    EXPECT_EQ(store->updateChecker()->status(), UpdateChecker::Status::idle);
    EXPECT_TRUE(updates.canCheck());

    // Without an updater the feed checker runs; this build has no feed address, so it fails at once.
    ZephraExternalUpdater::checkForUpdates = nullptr;
    updates.checkForUpdates();
    // The count is unchanged, so this press went to the feed checker alone.
    EXPECT_EQ(updaterChecks, 1);
    EXPECT_EQ(store->updateChecker()->status(), UpdateChecker::Status::failed);
    EXPECT_EQ(updates.statusLabel(), QString::fromUtf8("Couldn't check \u2014 try again"));
}

TEST_F(SettingsPanelModelsTest, TheAutomaticInstallSwitchShowsOnlyWithAnUpdaterAndStartsFromItsSetting) {
    bool updaterSetting = true;
    std::vector<bool> written;
    ZephraExternalUpdater::isAutomaticInstallEnabled = [&] { return updaterSetting; };
    // The setting is read as the model is built: true here, and false for the second model after
    // the variable changes.
    SoftwareUpdateSettingsModel withReader;
    EXPECT_TRUE(withReader.showsAutomaticInstall());
    EXPECT_TRUE(withReader.automaticInstallEnabled());
    // Without a setter the switch moves alone.
    withReader.setAutomaticInstallEnabled(false);
    EXPECT_FALSE(withReader.automaticInstallEnabled());

    ZephraExternalUpdater::setAutomaticInstallEnabled = [&](bool on) { written.push_back(on); };
    updaterSetting = false;
    SoftwareUpdateSettingsModel reopened;
    EXPECT_FALSE(reopened.automaticInstallEnabled());
    reopened.setAutomaticInstallEnabled(true);
    // One entry only: opening the model writes nothing back, and the first model's change, made
    // without a setter, is not passed on later.
    EXPECT_EQ(written, std::vector<bool>{true});
}

TEST_F(SettingsPanelModelsTest, WhatIsNewShowsOnlyForTheReleaseItDescribes) {
    SoftwareUpdateSettingsModel updates;
    updates.setCheckerObject(store->updateChecker());
    const QString version = store->updateChecker()->currentShortVersion();
    // Compares two truth values, so the test holds for every build: the list is empty exactly when
    // the version is not 2.9.3.
    EXPECT_EQ(updates.highlights().isEmpty(), version != "2.9.3");
    EXPECT_EQ(updates.whatsNewHeading(), "New in v" + version);
}

TEST_F(SettingsPanelModelsTest, LanguageMenuMarksExactlyTheChoiceAndARelaunchThatDoesNotStartKeepsRunning) {
    // The translations folder does not exist, which leaves English as the only language to list,
    // and the system's languages come from the lambda, not from the machine.
    LanguagePreference preference(defaults, "/nonexistent-translations", std::string("en"),
                                  [] { return QStringList{"en-GB"}; });
    LanguageSettingsModel languages;
    languages.setPreference(&preference);
    EXPECT_EQ(languages.currentLabel(), "Follow system");
    EXPECT_TRUE(languages.followsSystem());
    ASSERT_EQ(languages.languages().size(), 1);
    // English is in use because the system asks for it, but it was not chosen, so it must not be
    // marked as if it had been.
    EXPECT_FALSE(languages.languages()[0].toMap()["checked"].toBool());

    languages.choose("en");
    EXPECT_EQ(languages.currentLabel(), "English");
    EXPECT_FALSE(languages.followsSystem());
    EXPECT_TRUE(languages.languages()[0].toMap()["checked"].toBool());
    // The interface already runs in English, so fixing that choice changes nothing a relaunch
    // would have to apply.
    EXPECT_FALSE(languages.relaunchPending());

    QStringList steps;
    // The start hook reports failure, and both hooks note their turn in one list, so the order can
    // be checked along with the calls.
    ApplicationRelauncher::shared().setHooks({[&](const QString&, const QStringList&) {
                                                  steps << "start";
                                                  return false;
                                              },
                                              {},
                                              {},
                                              [&] { steps << "quit"; }});
    languages.relaunch();
    // Quitting must come only after a successful start; otherwise the user would be left with no
    // running application.
    EXPECT_EQ(steps, QStringList{"start"});
    EXPECT_TRUE(languages.relaunchFailed());
}

TEST_F(SettingsPanelModelsTest, TheRelaunchHintSaysWhenItClearsTheDecksQueue) {
    LanguagePreference preference(defaults, "/nonexistent-translations", std::string("en"),
                                  [] { return QStringList{"en-GB"}; });
    // The deck takes a lyrics loader, and this one answers at once with no lines, so no lookup
    // outlives the test.
    LocalPlayerModel deck{[](const std::filesystem::path&, std::optional<double>,
                             std::function<void(std::vector<LyricLine>)> done) { done({}); }};
    LanguageSettingsModel languages;
    languages.setPreference(&preference);
    languages.setPlayer(&deck);
    // With an empty queue a relaunch loses nothing, so the plain hint is enough.
    EXPECT_EQ(languages.relaunchHint(), "Relaunch to apply");

    int changes = 0;
    QObject::connect(&languages, &LanguageSettingsModel::changed, [&changes] { ++changes; });
    // Only the deck is touched here. The language model has to pass the change on as its own
    // signal, or a panel already open would keep the old hint.
    deck.addFiles({"/music/One.flac"});
    EXPECT_GE(changes, 1) << "the hint follows the queue";
    EXPECT_EQ(languages.relaunchHint(), "Relaunch to apply — clears the deck's queue");
}

}  // namespace
}  // namespace sorvane::testing

#include "settings_panel_models_test.moc"
