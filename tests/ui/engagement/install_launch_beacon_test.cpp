// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/engagement/install_launch_beacon.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include "core/support/settings_registry.h"
#include "support/loopback_http_server.h"
#include "support/private_session_bus.h"
#include "ui/engagement/analytics_base_url.h"

namespace sorvane {
namespace {

using testing::LoopbackHttpRequest;
using testing::LoopbackHttpResponse;

// Fires the launch beacon at a loopback HTTP server and checks which analytics base URL a bundle
// yields. fire() points a bundle at the server, starts the beacon and runs events until the
// completion callback arrives, so a test can read the recorded requests and the sent flag right
// after it returns. The defaults belong to the fixture, so a flag stored by one fire() decides
// whether the next one in the same test sends anything.
class LaunchBeaconTest : public ::testing::Test {
protected:
    // The completion callback has to run even when the beacon decides to send nothing, because
    // this wait is the same for every channel. A timeout marks the test failed, but the assertion
    // returns from this helper alone and the test body goes on.
    void fire(DistributionChannel channel, std::string basePath = "/") {
        BundleInfo bundle;
        bundle.analyticsBaseURL = server.url(QString::fromStdString(basePath)).toString().toStdString();
        bundle.shortVersion = shortVersion;
        bool done = false;
        InstallLaunchBeacon::fireIfNeeded(channel, defaults, bundle, network,
                                          NetworkAddressPolicy::allowingLoopbackHttpForTests(), [&] { done = true; });
        ASSERT_TRUE(testing::PrivateSessionBus::processEventsUntil([&] { return done; }));
    }
    // A key that was never written reads as false, the same as a stored false.
    bool sent() const { return defaults.get<bool>(settings::launchBeaconSent.key).value_or(false); }

    testing::LoopbackHttpServer server;
    QNetworkAccessManager network;
    support::UserDefaults defaults;
    // Copied into the bundle on each fire(), so a change or reset takes effect from the next call.
    std::optional<std::string> shortVersion = "2.9.3";
};

TEST_F(LaunchBeaconTest, OnlyASuccessStatusMarksTheBeaconSent) {
    // 199 lies just below the 2xx range and the others above it. The rounds share one set of
    // defaults, so a flag wrongly set by one status would still show in the rounds after it.
    for (int status : {199, 301, 404, 500}) {
        server.setHandler([status](const LoopbackHttpRequest&) { return LoopbackHttpResponse::json("", status); });
        fire(DistributionChannel::direct);
        EXPECT_FALSE(sent()) << status;
    }
    server.setHandler([](const LoopbackHttpRequest&) { return LoopbackHttpResponse::json("", 204); });
    fire(DistributionChannel::direct);
    EXPECT_TRUE(sent());
    // The failed rounds went to the same server, so the newest request is the one that belongs to
    // the 204.
    const LoopbackHttpRequest& request = server.requests().last();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path(), "/api/analytics/v1/launch");
    EXPECT_EQ(request.header("content-type"), "application/json");
    QJsonObject body = QJsonDocument::fromJson(request.body).object();
    // Fails if a field is ever added to the payload, which must carry the channel and the version
    // alone.
    EXPECT_EQ(body.size(), 2);
    EXPECT_EQ(body.value("channel").toString(), QStringLiteral("direct"));
    EXPECT_EQ(body.value("shortVersion").toString(), QStringLiteral("2.9.3"));

    // fire() returns only after the callback, so an unchanged count shows that the stored flag
    // stopped the request, not that it was still on its way.
    int requests = server.requests().size();
    fire(DistributionChannel::direct);
    EXPECT_EQ(server.requests().size(), requests);
}

TEST_F(LaunchBeaconTest, StoreBuildsSendNothingAndAMissingVersionIsDev) {
    fire(DistributionChannel::appStore);
    EXPECT_TRUE(server.requests().isEmpty());
    shortVersion.reset();
    server.setHandler([](const LoopbackHttpRequest&) { return LoopbackHttpResponse::json("", 200); });
    // The base path has no trailing slash. Ordinary relative URL resolution would drop its last
    // segment, so this row shows that the beacon's path is appended to the whole base.
    fire(DistributionChannel::direct, "/service/base");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].path(), "/service/base/api/analytics/v1/launch");
    EXPECT_EQ(QJsonDocument::fromJson(server.requests()[0].body).object().value("shortVersion").toString(),
              QStringLiteral("dev"));
}

TEST(AnalyticsBaseUrlTest, OnlyAnHttpsOverrideReplacesTheDefault) {
    // The accepted row keeps its path and final slash unchanged. The http row is turned down for
    // its scheme under the https-only policy, and "metrics" has no scheme at all.
    const std::pair<const char*, const char*> cases[] = {
        {"https://metrics.example/base/", "https://metrics.example/base/"},
        {"http://metrics.example/", defaultAnalyticsBaseURL},
        {"metrics", defaultAnalyticsBaseURL},
        {"", defaultAnalyticsBaseURL},
    };
    for (const auto& [configured, expected] : cases) {
        BundleInfo bundle;
        bundle.analyticsBaseURL = configured;
        EXPECT_EQ(analyticsBaseURL(bundle, NetworkAddressPolicy::httpsOnly()).toString(), QString::fromLatin1(expected))
            << configured;
    }
}

}  // namespace
}  // namespace sorvane
