// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/update_banner_model.h"

#include <QUrl>

#include "core/updates/zephra_external_updater.h"

namespace sorvane {

// Turns the update checker's offer into a map that the banner's texts and actions read. The
// checker's change signal runs readOffer, which converts the offer and hands it to setUpdate, and
// that announces the change to the views. The two ways of withdrawing an offer call the checker
// and leave the map alone, so the withdrawal comes back along the same path.
UpdateBannerModel::UpdateBannerModel(QObject* parent) : QObject(parent), open_(desktopAddressOpener()) {}

// Flattens the offer into plain Qt values under the keys the getters look up. A missing release
// notes address becomes an empty text, which hasReleaseNotes reads as none.
QVariantMap UpdateBannerModel::offerForView(const std::optional<AppUpdate>& update) {
    if (!update) return {};
    QStringList highlights;
    for (const std::string& highlight : update->highlights) highlights.append(QString::fromStdString(highlight));
    return {{QStringLiteral("shortVersion"), QString::fromStdString(update->shortVersion)},
            {QStringLiteral("downloadURL"), QString::fromStdString(update->downloadURL)},
            {QStringLiteral("releaseNotesURL"),
             update->releaseNotesURL ? QString::fromStdString(*update->releaseNotesURL) : QString()},
            {QStringLiteral("highlights"), highlights}};
}

void UpdateBannerModel::setChecker(UpdateChecker* checker) {
    if (checker == checker_) return;
    // Without this a replaced checker that lives on would keep triggering readOffer. Disconnecting
    // the empty connection of the first call does nothing.
    disconnect(offerConnection_);
    checker_ = checker;
    if (checker_) {
        offerConnection_ =
            connect(checker_, &UpdateChecker::availableUpdateChanged, this, &UpdateBannerModel::readOffer);
        setCurrentShortVersion(checker_->currentShortVersion());
    }
    // The connection reports later changes only, so an offer the new checker already holds is
    // fetched here. A null checker empties the map.
    readOffer();
    emit checkerChanged();
}

void UpdateBannerModel::readOffer() {
    setUpdate(checker_ ? offerForView(checker_->availableUpdate()) : QVariantMap());
}

void UpdateBannerModel::setUpdate(const QVariantMap& update) {
    if (update == update_) return;
    update_ = update;
    // A withdrawn offer keeps naming its version: the banner and its buttons are still read while
    // they leave the screen.
    const QString version = update_.value(QStringLiteral("shortVersion")).toString();
    if (!version.isEmpty()) offeredVersion_ = version;
    emit updateChanged();
}

void UpdateBannerModel::setCurrentShortVersion(const QString& version) {
    if (version == currentShortVersion_) return;
    currentShortVersion_ = version;
    emit currentShortVersionChanged();
}

QString UpdateBannerModel::shortVersion() const {
    return offeredVersion_;
}

QString UpdateBannerModel::title() const {
    return tr("Zephra %1 is available").arg(shortVersion());
}

QString UpdateBannerModel::statusLine() const {
    // The same test as in download(), so the text promises what the button does.
    if (ZephraExternalUpdater::checkForUpdates) {
        return tr("You're on %1. Download installs it for you.").arg(currentShortVersion_);
    }
    return tr("You're on %1. Download opens the website.").arg(currentShortVersion_);
}

QStringList UpdateBannerModel::highlights() const {
    // Six highlights give the first four, two give both, and no offer gives an empty list.
    return update_.value(QStringLiteral("highlights")).toStringList().mid(0, shownHighlightCap);
}

bool UpdateBannerModel::hasReleaseNotes() const {
    return !update_.value(QStringLiteral("releaseNotesURL")).toString().isEmpty();
}

QString UpdateBannerModel::releaseNotesHelp() const {
    return tr("Open the release notes for %1").arg(shortVersion());
}

QString UpdateBannerModel::skipHelp() const {
    return tr("Skip version %1").arg(shortVersion());
}

void UpdateBannerModel::download() {
    if (ZephraExternalUpdater::checkForUpdates) {
        ZephraExternalUpdater::checkForUpdates();
    } else {
        openIfWebAddress(update_.value(QStringLiteral("downloadURL")).toString());
    }
    // Comes after the address was read, since withdrawing the offer can empty update_.
    if (checker_) checker_->acknowledgeOpened();
}

void UpdateBannerModel::skip() {
    if (!checker_) return;
    // Passes a copy, which stays intact while the checker drops its own offer.
    if (const std::optional<AppUpdate> offer = checker_->availableUpdate()) checker_->skip(*offer);
}

void UpdateBannerModel::openReleaseNotes() {
    openIfWebAddress(update_.value(QStringLiteral("releaseNotesURL")).toString());
}

void UpdateBannerModel::openIfWebAddress(const QString& address) {
    // Strict parsing makes a malformed address invalid instead of repairing it.
    const QUrl url(address, QUrl::StrictMode);
    if (isOpenableWebAddress(url)) open_(url);
}

}  // namespace sorvane
