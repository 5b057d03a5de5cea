// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/system/update_checker.h"

#include "core/support/settings_registry.h"
#include "core/updates/update_feed.h"
#include "core/updates/version_compare.h"

namespace sorvane {
namespace {

// Fetches the update feed, compares its version with the running one and publishes the result as a
// status and an optional update. checkOnLaunch() and checkNow() both go through check(), whose
// answer reaches apply() and ends in an offer, fail() or offerNothing(). The `userInitiated` flag
// travels along and decides whether progress, failures and an up-to-date result are shown. Updates
// passed to present() share the same state and the stored skipped version.
std::optional<QUrl> httpsAddress(const std::string& text) {
    QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) return std::nullopt;
    return url;
}

}  // namespace

UpdateChecker::UpdateChecker(QNetworkAccessManager& network, support::UserDefaults& defaults, BundleInfo bundle,
                             NetworkAddressPolicy policy, QObject* parent)
    : QObject(parent), exchange_(network, policy), defaults_(defaults), bundle_(std::move(bundle)) {}

QString UpdateChecker::currentShortVersion() const {
    return QString::fromStdString(bundle_.shortVersionText());
}

void UpdateChecker::checkOnLaunch() {
    if (hasCheckedThisLaunch_) return;
    // Set before the check runs, so a failed automatic check is not repeated by a later call.
    hasCheckedThisLaunch_ = true;
    check(false);
}

void UpdateChecker::checkNow() {
    check(true);
}

void UpdateChecker::check(bool userInitiated) {
    QUrl feed;
    if (bundle_.updateFeedURL) feed = QUrl(QString::fromStdString(*bundle_.updateFeedURL), QUrl::StrictMode);
    if (!bundle_.updateFeedURL || !exchange_.policy().allows(feed)) {
        fail(userInitiated);
        return;
    }
    // A newer check replaces an older one still under way; a replaced check the user asked for
    // hands its visible progress on, so the status never stays at `checking`.
    if (checkPending_ && latestCheckUserInitiated_) userInitiated = true;
    // If check 2 starts while check 1 is under way, the answer carrying token 1 no longer equals
    // `latestCheck_` and is dropped.
    const quint64 token = ++latestCheck_;
    latestCheckUserInitiated_ = userInitiated;
    checkPending_ = true;
    if (userInitiated) setStatus(Status::checking);
    OutgoingHttpRequest outgoing;
    outgoing.url = feed;
    outgoing.timeoutMs = timeoutMs_;
    outgoing.maximumReplyBytes = static_cast<qint64>(UpdateFeed::maximumBytes);
    exchange_.send(outgoing, [this, token, userInitiated](const HttpOutcome& outcome) {
        if (token != latestCheck_) return;
        checkPending_ = false;
        apply(userInitiated, outcome);
    });
}

void UpdateChecker::apply(bool userInitiated, const HttpOutcome& outcome) {
    if (!outcome.succeeded()) return fail(userInitiated);
    std::optional<UpdateFeed> feed =
        UpdateFeed::decode(std::string_view(outcome.body.constData(), outcome.body.size()));
    if (!feed) return fail(userInitiated);
    std::optional<std::int64_t> feedBuild;
    // The build number stays empty when the feed has none; the current build below is treated the
    // same way.
    if (feed->bundleVersion) feedBuild = VersionCompare::parseInteger(*feed->bundleVersion);
    std::optional<std::int64_t> currentBuild;
    if (bundle_.bundleVersion) currentBuild = VersionCompare::parseInteger(*bundle_.bundleVersion);
    const std::string currentShort = currentShortVersion().toStdString();
    if (!VersionCompare::isNewer(feed->shortVersion, feedBuild, currentShort, currentBuild)) {
        return offerNothing(userInitiated);
    }
    // A newer version whose download address is refused cannot be offered, yet something newer
    // exists: the check failed, it did not find the desk up to date.
    std::optional<QUrl> download = httpsAddress(feed->downloadURL);
    if (!download) return fail(userInitiated);
    // Only an automatic check honours the skipped version; one the user asked for offers it again.
    // Returning without a status is fine here, because `checking` is set only for checks the user
    // asked for.
    if (!userInitiated && settings::skippedUpdateVersion.read(defaults_) == feed->shortVersion) return;
    AppUpdate update;
    update.shortVersion = feed->shortVersion;
    update.downloadURL = download->toString(QUrl::FullyEncoded).toStdString();
    if (feed->releaseNotesURL) {
        // A refused notes address costs only the notes; the update is still offered.
        if (std::optional<QUrl> notes = httpsAddress(*feed->releaseNotesURL)) {
            update.releaseNotesURL = notes->toString(QUrl::FullyEncoded).toStdString();
        }
    }
    update.highlights = UpdateFeed::recentHighlights(feed->history, currentShort, UpdateFeed::highlightCap);
    // The update is set before the status, so a statusChanged handler already finds it in place.
    setAvailableUpdate(update);
    setStatus(Status::updateAvailable);
}

// An update offered earlier stays available, since a failed check says nothing about it. An
// automatic failure changes nothing at all.
void UpdateChecker::fail(bool userInitiated) {
    if (userInitiated) setStatus(Status::failed);
}

// Withdraws an earlier offer even after an automatic check, but reports being up to date only to a
// user who asked.
void UpdateChecker::offerNothing(bool userInitiated) {
    setAvailableUpdate(std::nullopt);
    if (userInitiated) setStatus(Status::upToDate);
}

void UpdateChecker::present(const AppUpdate& update) {
    if (settings::skippedUpdateVersion.read(defaults_) == update.shortVersion) return;
    setAvailableUpdate(update);
    setStatus(Status::updateAvailable);
}

void UpdateChecker::skip(const AppUpdate& update) {
    // The version is compared for equality, so skipping 1.2 does not hide 1.3.
    settings::skippedUpdateVersion.write(defaults_, update.shortVersion);
    setAvailableUpdate(std::nullopt);
}

void UpdateChecker::acknowledgeOpened() {
    setAvailableUpdate(std::nullopt);
}

void UpdateChecker::setStatus(Status status) {
    // Setting the same value again emits nothing, so the signal fires only on real changes.
    if (status_ == status) return;
    status_ = status;
    emit statusChanged();
}

void UpdateChecker::setAvailableUpdate(std::optional<AppUpdate> update) {
    if (availableUpdate_ == update) return;
    availableUpdate_ = std::move(update);
    emit availableUpdateChanged();
}

}  // namespace sorvane
