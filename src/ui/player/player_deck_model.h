// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player deck's view model: binds the deck to the store's player, the player route's meter and
// liveness, the two lyrics settings, the texts of its controls, and imports dropped or chosen files
// (walked off the main thread) into the queue with a notice of what was added.
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/support/setting.h"
#include "core/support/settings_registry.h"
#include "core/support/user_defaults.h"
#include "ui/playback/local_player_model.h"
#include "ui/player/deck_import_notice.h"
#include "ui/store/route_meter_model.h"
#include "ui/store/route_store.h"
#include "ui/store/shown_route.h"
#include "ui/system/settings_watch.h"

namespace sorvane {

class PlayerDeckModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sorvane::RouteStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString routeID READ routeID WRITE setRouteID NOTIFY routeIDChanged)
    Q_PROPERTY(sorvane::LocalPlayerModel* player READ player NOTIFY storeChanged)
    Q_PROPERTY(sorvane::RouteMeterModel* meter READ meter NOTIFY meterChanged)
    Q_PROPERTY(bool isRouteLive READ isRouteLive NOTIFY isRouteLiveChanged)
    Q_PROPERTY(bool lyricsVisible READ lyricsVisible NOTIFY settingsChanged)
    Q_PROPERTY(bool lyricsPanelOpen READ lyricsPanelOpen NOTIFY settingsChanged)
    Q_PROPERTY(bool showsInlineLyrics READ showsInlineLyrics NOTIFY inlineLyricsChanged)
    Q_PROPERTY(bool hasQueue READ hasQueue NOTIFY playerStateChanged)
    Q_PROPERTY(bool hasCurrentTrack READ hasCurrentTrack NOTIFY playerStateChanged)
    Q_PROPERTY(QString nowPlayingTitle READ nowPlayingTitle NOTIFY playerStateChanged)
    Q_PROPERTY(QString shuffleHelp READ shuffleHelp NOTIFY playerStateChanged)
    Q_PROPERTY(QString shuffleValue READ shuffleValue NOTIFY playerStateChanged)
    Q_PROPERTY(QString lyricsHelp READ lyricsHelp NOTIFY settingsChanged)
    Q_PROPERTY(QString elapsedLabel READ elapsedLabel NOTIFY timesChanged)
    Q_PROPERTY(QString remainingLabel READ remainingLabel NOTIFY timesChanged)
    Q_PROPERTY(QString importNotice READ importNotice NOTIFY importNoticeChanged)
    Q_PROPERTY(bool isImporting READ isImporting NOTIFY isImportingChanged)

public:
    explicit PlayerDeckModel(QObject* parent = nullptr);
    ~PlayerDeckModel() override;

    RouteStore* store() const { return store_; }
    void setStore(RouteStore* store);
    const QString& routeID() const { return shown_.routeID(); }
    void setRouteID(const QString& routeID);
    LocalPlayerModel* player() const;
    RouteMeterModel* meter() const;
    bool isRouteLive() const;
    bool lyricsVisible() const;
    bool lyricsPanelOpen() const;
    bool showsInlineLyrics() const;
    bool hasQueue() const;
    bool hasCurrentTrack() const;
    QString nowPlayingTitle() const;
    QString shuffleHelp() const;
    QString shuffleValue() const;
    QString lyricsHelp() const;
    QString elapsedLabel() const;
    QString remainingLabel() const;
    QString importNotice() const { return notice_.text(); }
    bool isImporting() const { return pendingImports_ > 0; }

    // Starts the player route.
    Q_INVOKABLE void arm();
    // Flips the lyrics setting; hiding lyrics also closes the side panel, showing them never opens it.
    Q_INVOKABLE void toggleLyrics();
    // Whether a drag that offers these addresses can be dropped: at least one local file.
    Q_INVOKABLE static bool acceptsDrop(const QList<QUrl>& urls);
    // Imports the local files and folders of a drop; false (and nothing else) when none is local.
    Q_INVOKABLE bool importDrop(const QList<QUrl>& urls);
    // Imports what a file chooser returned, also when it holds no audio.
    Q_INVOKABLE void importChosen(const QList<QUrl>& urls);
    // Shows a queued file in the file manager.
    Q_INVOKABLE void reveal(const QString& trackID) const;
    Q_INVOKABLE static QString queueRowSymbol(bool isCurrent, bool isPlaying);

    // Expands the inputs off the main thread and queues the result; `done` (tests) runs after.
    void importFiles(std::vector<std::filesystem::path> inputs, std::function<void()> done = {});

signals:
    void storeChanged();
    void routeIDChanged();
    void meterChanged();
    void isRouteLiveChanged();
    void settingsChanged();
    void inlineLyricsChanged();
    void playerStateChanged();
    void timesChanged();
    void importNoticeChanged();
    void isImportingChanged();

private:
    void connectStore();
    void disconnectStore();
    void finishImport(const std::vector<std::filesystem::path>& files);
    // Stores the setting's value; does nothing while no store is set.
    void writeBool(const support::Setting<bool>& setting, bool value);

    QPointer<RouteStore> store_;
    ShownRoute shown_;
    DeckImportNotice notice_;
    int pendingImports_ = 0;
    std::vector<QMetaObject::Connection> storeConnections_;
    SettingsWatch<settings::playerLyricsVisible, settings::lyricsPanelOpen> settings_;
};

}  // namespace sorvane
