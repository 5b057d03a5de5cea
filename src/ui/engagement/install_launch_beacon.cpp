// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/engagement/install_launch_beacon.h"

#include <nlohmann/json.hpp>

#include "core/engagement/analytics_wire_protocol.h"
#include "core/support/settings_registry.h"
#include "ui/engagement/analytics_base_url.h"
#include "ui/system/http_exchange.h"

namespace sorvane {

// Posts the channel and version as JSON, and records success in the settings so that later calls
// send nothing. A failed exchange leaves the flag unset, which makes the next call try again. The
// settings and network manager are used by reference after the return and must outlive the
// exchange.
void InstallLaunchBeacon::fireIfNeeded(DistributionChannel channel, support::UserDefaults& defaults,
                                       const BundleInfo& bundle, QNetworkAccessManager& network,
                                       NetworkAddressPolicy policy, std::function<void()> done) {
    // Lets the paths below finish without checking for an absent callback.
    auto finish = [done] {
        if (done) done();
    };
    if (channel != DistributionChannel::direct || settings::launchBeaconSent.read(defaults)) return finish();
    nlohmann::ordered_json body = {{"channel", "direct"}, {"shortVersion", bundle.reportedShortVersion()}};
    OutgoingHttpRequest outgoing;
    outgoing.method = "POST";
    outgoing.url =
        appendingPath(analyticsBaseURL(bundle, policy), QString::fromLatin1(AnalyticsWireProtocol::launchPath.data()));
    outgoing.addHeader("Content-Type", "application/json");
    outgoing.body = QByteArray::fromStdString(body.dump());
    outgoing.timeoutMs = timeoutMs;
    outgoing.maximumReplyBytes = 64 * 1024;
    // Parented to the network manager, which frees it if the exchange never completes.
    auto* exchange = new HttpExchange(network, policy, &network);
    exchange->send(outgoing, [exchange, &defaults, finish](const HttpOutcome& outcome) {
        // Deferred deletion, because this callback is run by the exchange itself.
        exchange->deleteLater();
        if (outcome.succeeded()) settings::launchBeaconSent.write(defaults, true);
        finish();
    });
}

}  // namespace sorvane
