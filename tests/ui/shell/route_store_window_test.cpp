// SPDX-License-Identifier: GPL-3.0-or-later
// The route store's parts behind the top bar and the banners: the permission re-check, and the
// update banner withdrawing or skipping the checker's offer.
#include <gtest/gtest.h>

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <algorithm>

#include "core/support/settings_registry.h"
#include "core/updates/app_update.h"
#include "store/route_store_fixture.h"
#include "ui/shell/update_banner_model.h"

namespace sorvane::testing {
namespace {

// Drives a real store, built by the fixture over simulated audio hardware and in-memory
// collaborators, and observes it from outside through Qt signals, stored defaults, recorded
// retention events and QML expressions. The banner tests attach a separate banner model to the
// store's own update checker, so an offer presented on the checker travels to the banner, and a
// withdrawal on the banner travels back to the checker and, for a skip, into the defaults.
// Handlers are connected before the action under test, because the tests count the emissions that
// follow.
class RouteStoreWindowTest : public RouteStoreFixture {
protected:
    // Counts the events of one kind that the retention state holds before consent. The cast is
    // needed because retention() is called here on a store passed as const; nothing is changed
    // through it.
    std::int64_t recorded(const RouteStore& store, RetentionEventKind kind) {
        const auto& events = const_cast<RouteStore&>(store).retention().state().preConsentEvents;
        return std::count_if(events.begin(), events.end(), [kind](const RetentionEvent& e) { return e.kind == kind; });
    }

    // Builds an equal offer on each call, so presenting it twice means the same version 2.1 comes
    // back, which is what the skip test relies on.
    static AppUpdate offered() {
        return AppUpdate{"2.1", "https://zephra.invalid/d", "https://zephra.invalid/n", {"Faster", "Calmer"}};
    }
};

TEST_F(RouteStoreWindowTest, CheckAgainPublishesTheProbeAndRecordsEveryAnswer) {
    auto store = makeStore();
    int statusChanges = 0;
    CapturePermissionState& permission = *store->capturePermission();
    QObject::connect(&permission, &CapturePermissionState::statusChanged, [&] { ++statusChanges; });
    // The fault stays in force until clearFaults(), so both requests below meet the same refusal
    // and the second one probes again without a change of answer.
    hw.failCall(SimulatedAudioHardware::Call::createProcessTap, hardware_status::illegalOperation);

    permission.request();
    EXPECT_EQ(permission.status(), AudioCapturePermission::Status::denied);
    permission.request();  // the switch is still off
    EXPECT_EQ(permission.status(), AudioCapturePermission::Status::denied);
    // The signal follows changes of status, while the retention record follows answers: two
    // denials give one emission but two events. The later grant then makes it two emissions and
    // three events.
    EXPECT_EQ(statusChanges, 1);
    EXPECT_EQ(recorded(*store, RetentionEventKind::audioPermission), 2);
    EXPECT_EQ(defaults.get<std::string>(settings::audioCapturePermission.key), std::string("denied"));

    hw.clearFaults();
    permission.request();
    EXPECT_EQ(permission.status(), AudioCapturePermission::Status::granted);
    EXPECT_EQ(statusChanges, 2);
    EXPECT_EQ(recorded(*store, RetentionEventKind::audioPermission), 3);
}

TEST_F(RouteStoreWindowTest, TheBannerShowsTheCheckersOffer) {
    auto store = makeStore();
    UpdateBannerModel banner;
    banner.setChecker(store->updateChecker());
    int offers = 0;
    QObject::connect(&banner, &UpdateBannerModel::updateChanged, [&] { ++offers; });
    EXPECT_FALSE(banner.shouldShow());
    EXPECT_EQ(banner.currentShortVersion(), store->updateChecker()->currentShortVersion());
    store->updateChecker()->present(offered());
    EXPECT_EQ(offers, 1);
    const QVariantMap shown = banner.update();
    EXPECT_EQ(shown.value("shortVersion").toString(), QStringLiteral("2.1"));
    EXPECT_EQ(shown.value("downloadURL").toString(), QStringLiteral("https://zephra.invalid/d"));
    EXPECT_EQ(shown.value("releaseNotesURL").toString(), QStringLiteral("https://zephra.invalid/n"));
    EXPECT_EQ(shown.value("highlights").toStringList(), (QStringList{"Faster", "Calmer"}));
}

// Runs both ways of withdrawing an offer through the same steps. Each clears the banner and the
// checker at once; they differ in what is stored, and so in whether the same version may be
// offered again.
TEST_F(RouteStoreWindowTest, SkipRemembersTheVersionWhileDownloadOnlyWithdrawsTheOffer) {
    struct Case {
        const char* name;
        void (UpdateBannerModel::*withdraw)();
        std::optional<std::string> remembered;
    };
    for (const Case& c : {Case{"skip", &UpdateBannerModel::skip, std::string("2.1")},
                          Case{"download", &UpdateBannerModel::download, std::nullopt}}) {
        SCOPED_TRACE(c.name);
        // The defaults outlive a row's store, so a version remembered by the skip row would
        // otherwise still suppress the offer in the download row.
        defaults.remove(settings::skippedUpdateVersion.key);
        auto store = makeStore();
        UpdateBannerModel banner;
        std::vector<QUrl> opened;
        // Set before the withdrawal runs, so that an address the banner opens goes to this
        // handler, which answers true.
        banner.setOpenAddress([&](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        banner.setChecker(store->updateChecker());
        store->updateChecker()->present(offered());
        (banner.*c.withdraw)();
        EXPECT_FALSE(banner.shouldShow());
        EXPECT_FALSE(store->updateChecker()->hasAvailableUpdate());
        // The key is spelled out instead of taken from the settings registry, so renaming the
        // registry entry fails here; a changed key would forget versions users had already
        // skipped.
        EXPECT_EQ(defaults.get<std::string>("Zephra.update.skippedVersion.v1"), c.remembered);
        store->updateChecker()->present(offered());
        // The same 2.1 is presented again: after a skip the remembered version keeps the banner
        // hidden, after a download nothing is remembered and it shows once more.
        EXPECT_EQ(banner.shouldShow(), !c.remembered.has_value());
    }
}

TEST_F(RouteStoreWindowTest, SkipWithoutAnOfferWritesNothing) {
    auto store = makeStore();
    UpdateBannerModel banner;
    banner.setChecker(store->updateChecker());
    // With no offer there is no version to remember, so the entry must stay absent instead of
    // being written empty.
    banner.skip();
    EXPECT_FALSE(defaults.get<std::string>(settings::skippedUpdateVersion.key).has_value());
}

TEST_F(RouteStoreWindowTest, TheRouteCountFollowsTheRecords) {
    auto store = makeStore();
    int changes = 0;
    QObject::connect(store.get(), &RouteStore::routesChanged, [&] { ++changes; });
    EXPECT_EQ(store->routeCount(), 0);
    addApp("org.videolan.VLC");
    addRouteFor(*store, "org.videolan.VLC");
    store->addLocalPlayerRoute();
    EXPECT_EQ(store->routeCount(), 2);
    // A lower bound, since the count of signals per added route is not fixed here: one app route
    // and one local player route must each be announced, and extra emissions are allowed.
    EXPECT_GE(changes, 2);
}

// The views bind to these names; the view tests use a stand-in store with the same names.
TEST_F(RouteStoreWindowTest, TheNamesTheViewsReadResolveOnTheRealStore) {
    auto store = makeStore();
    store->updateChecker()->present(offered());
    // Leaves the permission denied, so the status row below reads a value that a request produced.
    hw.failCall(SimulatedAudioHardware::Call::createProcessTap, hardware_status::illegalOperation);
    store->capturePermission()->request();
    QQmlEngine engine;
    // The context does not take ownership of the store. The engine is declared after it and is
    // therefore destroyed first, while the object it refers to still exists.
    engine.rootContext()->setContextProperty(QStringLiteral("store"), store.get());
    struct Case {
        const char* expression;
        QVariant expected;
    };
    for (const Case& c : {Case{"store.routeCount", 0}, Case{"store.liveRouteIDs.length", 0},
                          Case{"store.viewMode", QStringLiteral("eq")},
                          Case{"store.capturePermission.status", QStringLiteral("denied")},
                          Case{"store.updateChecker.hasAvailableUpdate", true},
                          Case{"store.updateChecker.currentShortVersion", QStringLiteral("0")},
                          Case{"store.shortcutPulseCount", 0}, Case{"store.shortcutActivityLabel", QString()},
                          Case{"typeof store.capturePermission.request", QStringLiteral("function")}}) {
        SCOPED_TRACE(c.expression);
        QQmlExpression expression(engine.rootContext(), nullptr, QString::fromUtf8(c.expression));
        bool isUndefined = false;
        const QVariant value = expression.evaluate(&isUndefined);
        EXPECT_FALSE(expression.hasError()) << expression.error().toString().toStdString();
        // Reading a missing property of an object gives undefined without an error in QML, so
        // hasError() alone would let a renamed property pass.
        EXPECT_FALSE(isUndefined);
        // Compared as text, because a QML number may come back as another numeric type than the
        // expected QVariant holds.
        EXPECT_EQ(value.toString(), c.expected.toString());
    }
}

}  // namespace
}  // namespace sorvane::testing
