// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tone desk of one route apart from its faders: the response curve's sections, the CEILING and
// IMPORTED chips, the AI Tune menu, song-memory badge and status line, the theme menu, the EQ
// bypass and reset, and the mute button and output trim of its rack.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "core/models/app_route.h"
#include "core/store/song_memory_status.h"
#include "core/support/settings_registry.h"
#include "ui/store/route_store.h"
#include "ui/store/shown_route.h"
#include "ui/system/settings_watch.h"

namespace sorvane {

class ToneDeskModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sorvane::RouteStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString routeID READ routeID WRITE setRouteID NOTIFY routeIDChanged)
    // The output channel the curve shows, or -1 for the master curve.
    Q_PROPERTY(int editingChannel READ editingChannel WRITE setEditingChannel NOTIFY editingChannelChanged)
    // The curve: flat lists of five numbers per section, and the chain's sample rate.
    Q_PROPERTY(QVariantList customCoefficients READ customCoefficients NOTIFY curveChanged)
    Q_PROPERTY(QVariantList correctionCoefficients READ correctionCoefficients NOTIFY curveChanged)
    Q_PROPERTY(double sampleRate READ sampleRate NOTIFY curveChanged)
    Q_PROPERTY(bool isLive READ isLive NOTIFY changed)
    Q_PROPERTY(bool isBypassed READ isBypassed NOTIFY changed)
    Q_PROPERTY(bool isCeilingActive READ isCeilingActive NOTIFY changed)
    Q_PROPERTY(bool hasImportedProfile READ hasImportedProfile NOTIFY changed)
    // The imported EQ's name, shortened for its chip.
    Q_PROPERTY(QString importedProfileName READ importedProfileName NOTIFY changed)
    Q_PROPERTY(bool aiActive READ aiActive NOTIFY changed)
    Q_PROPERTY(QString aiChipLabel READ aiChipLabel NOTIFY changed)
    // One map per item: label, value (the raw value, "" for none), checked.
    Q_PROPERTY(QVariantList aiModeItems READ aiModeItems NOTIFY changed)
    Q_PROPERTY(QString aiGenreMenuLabel READ aiGenreMenuLabel NOTIFY changed)
    // As aiModeItems; "separator" true on the item a divider precedes.
    Q_PROPERTY(QVariantList aiGenreItems READ aiGenreItems NOTIFY changed)
    Q_PROPERTY(bool showsSongMemoryBadge READ showsSongMemoryBadge NOTIFY changed)
    Q_PROPERTY(QString songMemoryText READ songMemoryText NOTIFY changed)
    Q_PROPERTY(QString songMemoryIcon READ songMemoryIcon NOTIFY changed)
    Q_PROPERTY(QString songMemoryTooltip READ songMemoryTooltip NOTIFY changed)
    Q_PROPERTY(QColor songMemoryColor READ songMemoryColor NOTIFY changed)
    Q_PROPERTY(bool songMemoryPulses READ songMemoryPulses NOTIFY changed)
    // Empty when no status line is shown.
    Q_PROPERTY(QString aiStatusLine READ aiStatusLine NOTIFY changed)
    Q_PROPERTY(QString aiRationaleSummary READ aiRationaleSummary NOTIFY changed)
    // The theme menu: items as aiModeItems, the chosen theme's raw value and display name, tooltip.
    Q_PROPERTY(QVariantList themeItems READ themeItems NOTIFY changed)
    Q_PROPERTY(QString selectedTheme READ selectedTheme NOTIFY changed)
    Q_PROPERTY(QString selectedThemeName READ selectedThemeName NOTIFY changed)
    Q_PROPERTY(QString themeTooltip READ themeTooltip NOTIFY changed)
    Q_PROPERTY(bool isMuted READ isMuted NOTIFY changed)
    Q_PROPERTY(QString muteIcon READ muteIcon NOTIFY changed)
    Q_PROPERTY(QString muteTooltip READ muteTooltip NOTIFY changed)
    Q_PROPERTY(double outputTrimDb READ outputTrimDb NOTIFY changed)

public:
    explicit ToneDeskModel(QObject* parent = nullptr);

    static QString songMemoryText(SongMemoryStatus status);
    static QString songMemoryIcon(SongMemoryStatus status);
    static QString songMemoryTooltip(SongMemoryStatus status);
    // The theme stored as `rawValue`, flat for a text that names no preset.
    static GenrePreset themeFor(const std::optional<std::string>& rawValue);

    Q_INVOKABLE void toggleBypass();
    // Every band to 0 dB and AI Tune off; the channel deltas stay.
    Q_INVOKABLE void reset();
    // A raw RecommendationScope value, or "" for off.
    Q_INVOKABLE void setAITuneScope(const QString& scope);
    // A raw GenrePreset value, or "" for automatic detection.
    Q_INVOKABLE void setAIGenrePreference(const QString& genre);
    // Stores the theme, then switches themes on; the route's sound is untouched.
    Q_INVOKABLE void pickTheme(const QString& preset);
    Q_INVOKABLE void toggleMute();
    // The trim slider while dragged (heard only), and its final value (stored).
    Q_INVOKABLE void previewTrim(double trimDb);
    Q_INVOKABLE void commitTrim(double trimDb);
    Q_INVOKABLE void refresh();

    RouteStore* store() const { return store_; }
    void setStore(RouteStore* store);
    QString routeID() const { return shown_.routeID(); }
    void setRouteID(const QString& routeID);
    int editingChannel() const { return editingChannel_; }
    void setEditingChannel(int channel);

    QVariantList customCoefficients() const { return customCoefficients_; }
    QVariantList correctionCoefficients() const { return correctionCoefficients_; }
    double sampleRate() const { return sampleRate_; }
    bool isLive() const { return route_ && shown_.isLive(); }
    bool isBypassed() const { return route_ && route_->customEQBypassed; }
    bool isCeilingActive() const;
    bool hasImportedProfile() const { return route_ && route_->importedProfileName.has_value(); }
    QString importedProfileName() const;
    bool aiActive() const { return route_ && route_->aiTuneScope.has_value(); }
    QString aiChipLabel() const;
    QVariantList aiModeItems() const;
    QString aiGenreMenuLabel() const;
    QVariantList aiGenreItems() const;
    SongMemoryStatus songMemoryStatus() const { return songMemoryStatus_; }
    bool showsSongMemoryBadge() const { return songMemoryStatus_ != SongMemoryStatus::none; }
    QString songMemoryText() const { return songMemoryText(songMemoryStatus_); }
    QString songMemoryIcon() const { return songMemoryIcon(songMemoryStatus_); }
    QString songMemoryTooltip() const { return songMemoryTooltip(songMemoryStatus_); }
    QColor songMemoryColor() const;
    bool songMemoryPulses() const { return songMemoryStatus_ == SongMemoryStatus::learning; }
    QString aiStatusLine() const { return aiStatusLine_; }
    QString aiRationaleSummary() const { return aiRationaleSummary_; }
    QVariantList themeItems() const;
    QString selectedTheme() const;
    QString selectedThemeName() const;
    QString themeTooltip() const;
    bool isMuted() const { return route_ && route_->isMuted; }
    QString muteIcon() const;
    QString muteTooltip() const;
    double outputTrimDb() const { return route_ ? route_->outputTrimDb : 0.0; }

signals:
    void storeChanged();
    void routeIDChanged();
    void editingChannelChanged();
    void changed();
    void curveChanged();

private:
    void refreshCurve();
    GenrePreset storedTheme() const;

    QPointer<RouteStore> store_;
    ShownRoute shown_;
    // The shown route's record, as the store last announced it.
    const std::optional<AppRoute>& route_ = shown_.record();
    int editingChannel_ = -1;
    SongMemoryStatus songMemoryStatus_ = SongMemoryStatus::none;
    QString aiStatusLine_;
    QString aiRationaleSummary_;
    QVariantList customCoefficients_;
    QVariantList correctionCoefficients_;
    double sampleRate_ = RouteStore::chainSampleRate;
    bool chainReadPending_ = false;
    SettingsWatch<settings::themeSelection, settings::themesEnabled> settings_;
};

}  // namespace sorvane
