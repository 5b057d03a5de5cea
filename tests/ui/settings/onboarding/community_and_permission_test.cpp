// SPDX-License-Identifier: GPL-3.0-or-later
// The community view's article selection and EQ-file import outcomes, and the permission row's
// states and probes.
#include <QSignalSpy>
#include <QUrl>

#include <fstream>

#include "core/support/settings_registry.h"
#include "store/route_store_fixture.h"
#include "support/private_session_bus.h"
#include "support/table_translator.h"
#include "support/temporary_folder.h"
#include "ui/settings/audio_permission_control_model.h"
#include "ui/settings/community_view_model.h"

namespace sorvane::testing {
namespace {

// Tests two settings views against a store from the shared fixture. The community model selects
// articles and imports EQ files: a file is read off the main thread, saved as a preset, applied to
// the selected route if there is one, and reported by importChanged. The permission model takes
// the store's capture permission, shows the remembered answer and probes anew on request(). Import
// tests therefore wait on the event loop, while permission probes answer within the call.
class CommunityViewModelTest : public RouteStoreFixture {
protected:
    // The file name matters, since the import names the profile after it without the extension:
    // "Studio Cans.txt" becomes “Studio Cans”.
    QUrl eqFile(const std::string& name, const std::string& text) {
        const auto path = folder.path() / name;
        std::ofstream(path) << text;
        return QUrl::fromLocalFile(QString::fromStdString(path.string()));
    }

    // One preamp line and one filter are enough for the import to accept the file.
    QUrl validFile() { return eqFile("Studio Cans.txt", "Preamp: -3 dB\nFilter 1: ON PK Fc 100 Hz Gain 2 dB Q 1\n"); }

    TemporaryFolder folder;
    // The initializer runs after the base fixture is built, and the store is destroyed before the
    // base, so what makeStore() draws on there outlives it.
    std::unique_ptr<RouteStore> store = makeStore();
};

TEST_F(CommunityViewModelTest, TheFirstArticleIsSelectedAndOnlyAKnownRowChangesIt) {
    CommunityViewModel model;
    EXPECT_EQ(model.selectedArticleID(), "intro.import-format");
    model.selectArticle("rec.why-q-1.4-default");
    // An unknown ID is ignored: the selection neither changes nor becomes empty.
    model.selectArticle("no.such.article");
    EXPECT_EQ(model.selectedArticle().value("id").toString(), "rec.why-q-1.4-default");
    EXPECT_EQ(model.selectedArticle().value("accessibleName").toString(),
              "Recommendation: " + model.selectedArticle().value("title").toString());

    // Without articles there is no first one to select, so both getters must return empty values.
    CommunityViewModel empty(std::vector<CommunityArticle>{});
    EXPECT_TRUE(empty.selectedArticleID().isEmpty());
    EXPECT_TRUE(empty.selectedArticle().isEmpty());
}

TEST_F(CommunityViewModelTest, ArticlesAreShownInTheInterfaceLanguage) {
    // Lookups go by context and exact English source text, so a changed wording in the content
    // would miss its entry here. The "%1: %2" pattern has the model's own context, because the
    // model joins label and title.
    const TableTranslator german{
        {"CommunityContent", "Why browsers aren't in the route picker",
         QStringLiteral("Warum Browser nicht in der Routenauswahl stehen")},
        {"CommunityContent", "Recommendation", QStringLiteral("Empfehlung")},
        {"CommunityContent", "All Firefox tabs share one media process. No per-tab audio isolation exists on Linux.",
         QStringLiteral("Alle Firefox-Tabs teilen sich einen Prozess.")},
        {"sorvane::CommunityViewModel", "%1: %2", QStringLiteral("%1: %2")}};
    CommunityViewModel model;
    model.selectArticle("rec.browser-eq-honestly");
    const QVariantMap article = model.selectedArticle();
    EXPECT_EQ(article.value("title"), "Warum Browser nicht in der Routenauswahl stehen");
    EXPECT_EQ(article.value("summary"), "Alle Firefox-Tabs teilen sich einen Prozess.");
    // The label is put in capitals after translation, while the accessible name keeps the
    // translated case.
    EXPECT_EQ(article.value("topicLabel"), "EMPFEHLUNG");
    EXPECT_EQ(article.value("accessibleName"), "Empfehlung: Warum Browser nicht in der Routenauswahl stehen");
    // The body has no entry in the table, so the English source text is shown.
    EXPECT_TRUE(article.value("body").toString().startsWith("Zephra captures audio")) << "untranslated text stays";
}

// Imports the file and runs the event loop until its notice or error is shown: the file is read
// off the main thread.
void importAndWait(CommunityViewModel& model, const QUrl& file) {
    // The spy must exist before the import starts; otherwise a signal sent within the call would
    // go unseen and the next check would prove nothing.
    QSignalSpy shown(&model, &CommunityViewModel::importChanged);
    model.importEQFile(file);
    EXPECT_TRUE(shown.isEmpty()) << "the import answered within the call, on the window's thread";
    EXPECT_TRUE(PrivateSessionBus::processEventsUntil([&] { return !shown.isEmpty(); }));
}

TEST_F(CommunityViewModelTest, AnImportWithoutASelectedRouteIsSavedAndAsksForARoute) {
    CommunityViewModel model;
    model.setStore(store.get());
    importAndWait(model, validFile());
    EXPECT_EQ(model.importNotice(), "Imported “Studio Cans” — saved to your presets. Select a route to apply it.");
    EXPECT_TRUE(model.importError().isEmpty());
    // The preset is saved even though there is no route to apply it to.
    EXPECT_EQ(store->presetLibrary()->presets().size(), 1u);
}

TEST_F(CommunityViewModelTest, AnImportIsAppliedToTheSelectedRouteAndNamesIt) {
    addApp("spotify", true);
    // The app is added first so that a route can be made for it; the model then finds the route as
    // the store's selected one.
    const auto routeID = addRouteFor(*store, "spotify");
    CommunityViewModel model;
    model.setStore(store.get());
    importAndWait(model, validFile());
    // This is a copy, so it has to be taken after the import to contain the imported profile name.
    const AppRoute route = *store->route(routeID);
    EXPECT_EQ(model.importNotice(),
              "Imported “Studio Cans” — applied to " + QString::fromStdString(route.displayName) + ".");
    EXPECT_EQ(route.importedProfileName, std::optional<std::string>("Studio Cans"));
}

TEST_F(CommunityViewModelTest, AFailedImportClearsTheNoticeAndRaisesTheFixedAlert) {
    CommunityViewModel model;
    model.setStore(store.get());
    // A successful import comes first, so there is a notice for the failed one to clear and a
    // preset that must remain.
    importAndWait(model, validFile());
    importAndWait(model, eqFile("notes.txt", "nothing to see here\n"));
    EXPECT_TRUE(model.importNotice().isEmpty());
    EXPECT_EQ(model.importError(), "This file doesn't look like a valid AutoEq / EqualizerAPO parametric EQ. Export a "
                                   "parametric .txt and try again.");
    // Still 1: the rejected file left no preset behind.
    EXPECT_EQ(store->presetLibrary()->presets().size(), 1u);
    // The error stays until it is dismissed, and dismissing it empties the text.
    model.dismissImportError();
    EXPECT_TRUE(model.importError().isEmpty());
}

// Provides the store whose capture permission the models use. Models are local to a test, so they
// are gone before the store is.
class AudioPermissionControlModelTest : public RouteStoreFixture {
protected:
    std::unique_ptr<RouteStore> store = makeStore();
};

TEST_F(AudioPermissionControlModelTest, ShowsTheRememberedAnswer) {
    struct Case {
        std::optional<std::string> stored;
        const char* icon;
        const char* label;
        bool allow;
        bool recheck;
    };
    const std::vector<Case> cases = {
        {std::nullopt, "questionmark.circle", "NOT ASKED YET", true, false},
        {"maybe", "questionmark.circle", "NOT ASKED YET", true, false},
        {"granted", "checkmark.seal.fill", "GRANTED", false, false},
        {"denied", "xmark.octagon.fill", "NOT ALLOWED", false, true},
    };
    for (const Case& c : cases) {
        if (c.stored)
            defaults.set(settings::audioCapturePermission.key, *c.stored);
        else
            defaults.remove(settings::audioCapturePermission.key);
        // A new model is needed for each row, because one that already shows an answer does not
        // follow later changes in the defaults. The store is older than the stored value, so the
        // answer cannot have been fixed when the store was made.
        AudioPermissionControlModel model;
        model.setPermission(store->capturePermission());
        EXPECT_EQ(model.statusIcon(), c.icon) << c.label;
        EXPECT_EQ(model.statusLabel(), c.label);
        EXPECT_EQ(model.showsAllowButton(), c.allow) << c.label;
        EXPECT_EQ(model.showsRecheckButton(), c.recheck) << c.label;
        EXPECT_FALSE(model.showsOpenSettingsButton()) << c.label;
    }
}

TEST_F(AudioPermissionControlModelTest, EveryProbeIsAnnouncedRememberedAndShownOnTheDesk) {
    // A probe tries to create a process tap, so making that call fail yields "denied".
    hw.failCall(SimulatedAudioHardware::Call::createProcessTap, hardware_status::illegalOperation);
    AudioPermissionControlModel model;
    model.setPermission(store->capturePermission());
    QSignalSpy probed(&model, &AudioPermissionControlModel::probed);
    model.request();
    model.request();
    // The second probe gives the same answer and is still announced. The check is fatal because
    // at(1) below needs two signals.
    ASSERT_EQ(probed.count(), 2);
    EXPECT_EQ(probed.at(1).at(0).toString(), "denied");
    EXPECT_EQ(model.statusLabel(), "NOT ALLOWED");

    // With the fault gone the next probe succeeds, so an earlier denial does not stick.
    hw.clearFaults();
    model.request();
    EXPECT_EQ(model.statusLabel(), "GRANTED");
    // The new answer must arrive in three places: the row, the defaults and the store's shared
    // permission object.
    EXPECT_EQ(defaults.get<std::string>(settings::audioCapturePermission.key), "granted");
    EXPECT_EQ(store->capturePermission()->status(), AudioCapturePermission::Status::granted);

    // A model made afterwards shows the answer without a probe of its own.
    AudioPermissionControlModel later;
    later.setPermission(store->capturePermission());
    EXPECT_EQ(later.statusLabel(), "GRANTED");
}

TEST_F(AudioPermissionControlModelTest, TheRowKeepsItsAnswerWhileTheStoredOneChanges) {
    AudioPermissionControlModel model;
    model.setPermission(store->capturePermission());
    // The value is written past the permission object, after the row took its answer in
    // setPermission(), so the label must not move.
    defaults.set(settings::audioCapturePermission.key, std::string("granted"));
    EXPECT_EQ(model.statusLabel(), "NOT ASKED YET");
}

}  // namespace
}  // namespace sorvane::testing
