// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The update banner's texts and its two ways out to the web: the download address, unless an
// in-application updater takes over, and the release notes. Both addresses come from the feed and
// are opened only when they are https.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "ui/shell/web_address.h"

namespace sorvane {

class UpdateBannerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The store's `availableUpdate`: shortVersion, downloadURL, releaseNotesURL, highlights.
    Q_PROPERTY(QVariantMap update READ update WRITE setUpdate NOTIFY updateChanged)
    Q_PROPERTY(QString currentShortVersion READ currentShortVersion WRITE setCurrentShortVersion NOTIFY
                   currentShortVersionChanged)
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
    // download address. The caller withdraws the offer afterwards either way.
    Q_INVOKABLE void download();
    Q_INVOKABLE void openReleaseNotes();

signals:
    void updateChanged();
    void currentShortVersionChanged();

private:
    // The version last offered, kept after the offer is withdrawn.
    QString shortVersion() const;
    void openIfWebAddress(const QString& address);

    QVariantMap update_;
    QString offeredVersion_;
    QString currentShortVersion_;
    OpenAddress open_;
};

}  // namespace sorvane
