// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The update banner: the update checker's offer as texts, its two ways out to the web (the
// download address, unless an in-application updater takes over, and the release notes) and the
// two ways the offer is withdrawn (skipping its version, or after the download). Both addresses
// come from the feed and are opened only when they are https.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "core/updates/app_update.h"
#include "ui/shell/web_address.h"
#include "ui/system/update_checker.h"

namespace sorvane {

class UpdateBannerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The update checker whose offer the banner shows and withdraws.
    Q_PROPERTY(QObject* checker READ checkerObject WRITE setCheckerObject NOTIFY checkerChanged)
    // The offer: shortVersion, downloadURL, releaseNotesURL, highlights; empty when there is none.
    Q_PROPERTY(QVariantMap update READ update NOTIFY updateChanged)
    Q_PROPERTY(QString currentShortVersion READ currentShortVersion NOTIFY currentShortVersionChanged)
    Q_PROPERTY(bool shouldShow READ shouldShow NOTIFY updateChanged)
    Q_PROPERTY(QString title READ title NOTIFY updateChanged)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY currentShortVersionChanged)
    Q_PROPERTY(QStringList highlights READ highlights NOTIFY updateChanged)
    Q_PROPERTY(bool hasReleaseNotes READ hasReleaseNotes NOTIFY updateChanged)
    Q_PROPERTY(QString releaseNotesHelp READ releaseNotesHelp NOTIFY updateChanged)
    Q_PROPERTY(QString skipHelp READ skipHelp NOTIFY updateChanged)

public:
    static constexpr int shownHighlightCap = 4;

    explicit UpdateBannerModel(QObject* parent = nullptr);
    void setOpenAddress(OpenAddress open) { open_ = std::move(open); }

    // The offer as the banner reads it; empty when there is none.
    static QVariantMap offerForView(const std::optional<AppUpdate>& update);

    QObject* checkerObject() const { return checker_; }
    void setCheckerObject(QObject* checker) { setChecker(qobject_cast<UpdateChecker*>(checker)); }
    // Follows the checker's offer from now on, and takes the running version from it.
    void setChecker(UpdateChecker* checker);
    QVariantMap update() const { return update_; }
    void setUpdate(const QVariantMap& update);
    QString currentShortVersion() const { return currentShortVersion_; }
    void setCurrentShortVersion(const QString& version);

    bool shouldShow() const { return !update_.isEmpty(); }
    QString title() const;
    QString statusLine() const;
    QStringList highlights() const;
    bool hasReleaseNotes() const;
    QString releaseNotesHelp() const;
    QString skipHelp() const;

    // Hands over to the in-application updater when one is installed, otherwise opens the
    // download address; then withdraws the offer without remembering its version.
    Q_INVOKABLE void download();
    Q_INVOKABLE void openReleaseNotes();
    // Remembers the offered version as skipped and withdraws the offer.
    Q_INVOKABLE void skip();

signals:
    void checkerChanged();
    void updateChanged();
    void currentShortVersionChanged();

private:
    // The version last offered, kept after the offer is withdrawn.
    QString shortVersion() const;
    void openIfWebAddress(const QString& address);
    void readOffer();

    QPointer<UpdateChecker> checker_;
    QMetaObject::Connection offerConnection_;
    QVariantMap update_;
    QString offeredVersion_;
    QString currentShortVersion_;
    OpenAddress open_;
};

}  // namespace sorvane
