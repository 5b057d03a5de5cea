// SPDX-License-Identifier: GPL-3.0-or-later
// The settings panel's pure rules: which cards show, the texts chosen by a state, the place layout
// menus, the location permission badge and the desktop settings pages.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/support/settings_registry.h"
#include "ui/kit/interface_accent.h"
#include "ui/language/language_preference.h"
#include "ui/settings/desktop_settings_panel.h"
#include "ui/settings/location_settings_model.h"
#include "ui/settings/place_layout_menu.h"
#include "ui/settings/privacy_settings_model.h"
#include "ui/settings/settings_sheet_model.h"
#include "ui/settings/software_update_settings_model.h"

namespace sorvane {
namespace {

// The expectations here pin static functions of the settings models by calling them with plain
// values and comparing the results with fixed tables, so no settings panel is ever built. Outside
// facts come in as arguments: the flags for the channel and updates, a lookup for installed
// programs, and a callable for the desktop's languages. The launch language test alone needs a
// folder on disk and stored defaults. The place layout tests share a fixture that holds one place
// and three layouts, and they build a new menu from it for each check.
TEST(SettingsPanelRulesTest, CardsFollowTheChannelAndTheUpdateFlagWithHelpBeforeTheUpdateCard) {
    // With both flags on, all seven cards appear. The location card sits between language and
    // privacy, and the update card comes after help.
    EXPECT_EQ(
        SettingsSheetModel::cardOrder(true, true),
        (QStringList{"accessibility", "permissions", "language", "location", "privacy", "help", "softwareUpdate"}));
    // The five cards left with both flags off keep the same relative order, so a flag only adds a
    // card and never moves the others.
    EXPECT_EQ(SettingsSheetModel::cardOrder(false, false),
              (QStringList{"accessibility", "permissions", "language", "privacy", "help"}));
    // Each flag is now switched alone. Without the update flag, help closes the list even when the
    // location card is present.
    EXPECT_EQ(SettingsSheetModel::cardOrder(true, false).last(), "help");
    // The update flag must not bring in the location card, which depends on the first argument.
    EXPECT_FALSE(SettingsSheetModel::cardOrder(false, true).contains("location"));
}

TEST(SettingsPanelRulesTest, StateTextsFollowTheirTables) {
    using Status = UpdateChecker::Status;
    // Only the idle state shows the version: "2.9.3" becomes "v2.9.3". The other four texts ignore
    // the version that is passed in.
    const std::pair<Status, const char*> updateCases[] = {
        {Status::idle, "v2.9.3"},
        {Status::checking, "Checking\u2026"},
        {Status::upToDate, "You're up to date"},
        {Status::updateAvailable, "Update available \u2014 see the banner"},
        {Status::failed, "Couldn't check \u2014 try again"},
    };
    // The table holds narrow strings with an ellipsis and dashes in them, so they are decoded as
    // UTF-8 before the comparison.
    for (const auto& [status, label] : updateCases)
        EXPECT_EQ(SoftwareUpdateSettingsModel::statusLabelFor(status, "2.9.3"), QString::fromUtf8(label));

    using Authorization = NotificationAuthorizationState;
    // The wording is compared in full because it makes promises to the user, such as one reminder
    // after seven days and no remote push. A change to the text has to be made here too.
    const std::pair<Authorization, const char*> reminderCases[] = {
        {Authorization::notDetermined,
         "Ask in context for one on-device reminder after seven inactive days. No remote push."},
        {Authorization::denied, "Notifications are disabled in System Settings. Zephra never uses remote push."},
        {Authorization::authorized,
         "One non-repeating, on-device reminder after seven days without a five-minute listening day."},
    };
    for (const auto& [state, detail] : reminderCases)
        EXPECT_EQ(PrivacySettingsModel::reminderDetailFor(state), QString::fromUtf8(detail));

    // Only the opening words are compared, so the rest of each sentence can be reworded freely.
    // The flag tells whether the system setting is already on, and that case gets its own
    // explanation.
    EXPECT_TRUE(SettingsSheetModel::motionDetailFor(true).startsWith("System Reduce Motion is on"));
    EXPECT_TRUE(SettingsSheetModel::motionDetailFor(false).startsWith("Drop decorative animation"));
    EXPECT_TRUE(SettingsSheetModel::backdropDetailFor(true).startsWith("System Reduce Transparency is on"));
    EXPECT_TRUE(SettingsSheetModel::backdropDetailFor(false).startsWith("Replace the window glass"));
}

TEST(SettingsPanelRulesTest, TheLocationBadgeOffersTheButtonThatFitsThePermission) {
    using State = LocationLayoutController::AuthorizationState;
    // The second argument says whether there is a settings page to open. It matters for a denied
    // permission, as the last expectation shows.
    const auto notAsked = LocationSettingsModel::permissionFor(State::notAsked, true);
    EXPECT_EQ(notAsked.icon, "questionmark.circle");
    EXPECT_EQ(notAsked.label, "NOT ASKED YET");
    EXPECT_EQ(notAsked.action, "allow");
    const auto granted = LocationSettingsModel::permissionFor(State::granted, true);
    EXPECT_EQ(granted.icon, "checkmark.seal.fill");
    EXPECT_EQ(granted.label, "GRANTED");
    // Colours are compared through the accent lookup and not as literal values, so a new palette
    // does not break the test.
    EXPECT_EQ(granted.color, interfaceAccentColor(InterfaceAccent::live));
    EXPECT_EQ(granted.action, "");
    const auto denied = LocationSettingsModel::permissionFor(State::denied, true);
    EXPECT_EQ(denied.label, "NOT ALLOWED");
    EXPECT_EQ(denied.color, interfaceAccentColor(InterfaceAccent::error));
    // A denied permission leads to the settings page, while one that was not asked yet can still
    // be requested with "allow".
    EXPECT_EQ(denied.action, "settings");
    // Without a settings page to open, the denied badge stands alone.
    EXPECT_EQ(LocationSettingsModel::permissionFor(State::denied, false).action, "");
}

TEST(SettingsPanelRulesTest, DesktopSettingsPagesAreKnownOnlyWhereTheirProgramExists) {
    using Page = DesktopSettingsPanel::Page;
    // These two lambdas replace the search for installed programs, so the result does not depend
    // on the machine that runs the test.
    const auto everywhere = [](const QString&) { return true; };
    const auto nowhere = [](const QString&) { return false; };
    // The desktop name can be a colon-separated list, so "ubuntu:GNOME" has to be recognised by
    // its GNOME entry and not as one whole string.
    EXPECT_EQ(DesktopSettingsPanel::command(Page::notifications, "ubuntu:GNOME", everywhere),
              (QStringList{"gnome-control-center", "notifications"}));
    EXPECT_EQ(DesktopSettingsPanel::command(Page::location, "GNOME", everywhere),
              (QStringList{"gnome-control-center", "location"}));
    EXPECT_EQ(DesktopSettingsPanel::command(Page::notifications, "KDE", everywhere),
              (QStringList{"systemsettings", "kcm_notifications"}));
    // KDE has a command for notifications but none for location, so the result is empty even
    // though the lookup finds every program.
    EXPECT_FALSE(DesktopSettingsPanel::command(Page::location, "KDE", everywhere));
    // This desktop and page have a command, but it is withheld because the lookup does not find
    // the program.
    EXPECT_FALSE(DesktopSettingsPanel::command(Page::notifications, "GNOME", nowhere));
    // An unknown desktop gets no command, whatever programs are installed.
    EXPECT_FALSE(DesktopSettingsPanel::command(Page::notifications, "XFCE", everywhere));
    EXPECT_FALSE(DesktopSettingsPanel::command(Page::notifications, "", everywhere));
}

TEST(SettingsPanelRulesTest, TheLaunchLanguageIsTheShippedChoiceElseTheDesktopsElseEnglish) {
    // The temporary folder plays the part of the installed translations and is removed again when
    // the test ends.
    QTemporaryDir translations;
    QFile german(translations.filePath("zephra_de.qm"));
    // Opening the file for writing creates it, and it stays empty. A language therefore counts as
    // shipped by its file name alone, without its contents being loaded.
    ASSERT_TRUE(german.open(QIODevice::WriteOnly));
    german.close();
    const std::filesystem::path folder = translations.path().toStdString();
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        QStringList desktop;
        std::string expected;
    };
    // Regions are dropped when matching, so "de-AT" finds the German file. In the third row
    // "fr-FR" has no file and "en-GB" wins before "de-DE" is reached, although the folder holds no
    // English file: English counts as shipped without one.
    const Case cases[] = {
        {"a shipped choice wins over the desktop", "de", {"en-US"}, "de"},
        {"a choice that is not shipped falls to the desktop", "fr", {"de-AT", "en-US"}, "de"},
        {"the desktop's first shipped language", std::nullopt, {"fr-FR", "en-GB", "de-DE"}, "en"},
        {"nothing shipped fits", std::nullopt, {"ja-JP"}, "en"},
    };
    for (const Case& row : cases) {
        support::UserDefaults defaults;
        // Rows without a stored choice leave the key unwritten, so they cover a user who never
        // picked a language.
        if (row.stored) defaults.set(settings::languageOverride.key, *row.stored);
        EXPECT_EQ(LanguagePreference::launchLanguage(defaults, folder, [&] { return row.desktop; }), row.expected)
            << row.name;
    }
}

// Shares one place and three layouts between the menu tests. GoogleTest builds a new fixture for
// each test, so the random ids differ every time and are compared only through the members.
class PlaceLayoutMenuTest : public ::testing::Test {
protected:
    // A layout without an owner is one the user made. One with an owner belongs to a place and is
    // kept out of the menu's items.
    static DeskLayout layout(const std::string& name, std::optional<support::Uuid> owner = std::nullopt) {
        DeskLayout made;
        made.id = support::Uuid::random();
        made.name = name;
        made.ownerPlaceID = owner;
        return made;
    }

    SavedPlace place;
    DeskLayout studio = layout("Studio");
    DeskLayout office = layout("Office");
    // The owner is a random id unrelated to the place under test, so having an owner at all is
    // what hides a layout, not which place owns it.
    DeskLayout homeDefault = layout("Home (auto)", support::Uuid::random());
    // The vector copies the three members above, so they must be declared before it. The owned
    // layout sits in the middle, which shows that skipping it leaves the order of the others
    // intact.
    std::vector<DeskLayout> layouts{studio, homeDefault, office};
};

TEST_F(PlaceLayoutMenuTest, LabelBrightnessAndCheckMarkFollowTheLink) {
    struct Case {
        const char* name;
        std::optional<support::Uuid> link;
        std::optional<support::Uuid> autoDefault;
        QString label;
        bool hasLink;
        int checkedItem;  // -1: none
    };
    // The label is the linked layout's name if that layout exists, else "Auto" if there is an
    // automatic default, else "No layout". A stale link still counts as a link, so nothing is
    // checked, not even item 0. Office is item 2 because the automatic default and Studio come
    // first.
    const Case cases[] = {
        {"no link, no default", std::nullopt, std::nullopt, "No layout", false, 0},
        {"no link, an automatic default", std::nullopt, homeDefault.id, "Auto", false, 0},
        {"linked to a user layout", office.id, homeDefault.id, "Office", true, 2},
        {"linked to an owned layout", homeDefault.id, std::nullopt, "Home (auto)", true, -1},
        {"stale link with a default", support::Uuid::random(), homeDefault.id, "Auto", true, -1},
        {"stale link without a default", support::Uuid::random(), std::nullopt, "No layout", true, -1},
    };
    for (const Case& row : cases) {
        // Both ids are assigned for every row, since the same place is reused and an old value
        // would otherwise carry over.
        place.linkedLayoutID = row.link;
        place.autoDefaultLayoutID = row.autoDefault;
        const PlaceLayoutMenu menu = PlaceLayoutMenu::make(place, layouts);
        EXPECT_EQ(menu.label, row.label) << row.name;
        EXPECT_EQ(menu.hasLink, row.hasLink) << row.name;
        // Every item is compared, so a second check mark fails the test as well as a missing one.
        for (std::size_t index = 0; index < menu.items.size(); ++index)
            EXPECT_EQ(menu.items[index].checked, static_cast<int>(index) == row.checkedItem) << row.name << index;
    }
}

TEST_F(PlaceLayoutMenuTest, ItemsAreTheAutomaticDefaultThenTheUserLayoutsInStoreOrder) {
    const PlaceLayoutMenu menu = PlaceLayoutMenu::make(place, layouts);
    // The size is asserted first because the lines below index into the items.
    ASSERT_EQ(menu.items.size(), 3u);
    EXPECT_EQ(menu.items[0].title, "Automatic default");
    EXPECT_FALSE(menu.items[0].layoutID);
    EXPECT_EQ(menu.items[1].layoutID, studio.id);
    EXPECT_EQ(menu.items[2].layoutID, office.id);
    // With only an owned layout in the store, the automatic default is still offered.
    EXPECT_EQ(PlaceLayoutMenu::make(place, {homeDefault}).items.size(), 1u);
}

}  // namespace
}  // namespace sorvane
