// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The deck's seek bar: how much of the current track it shows as played, and a drag (a plain click
// included) that follows the pointer on its own and seeks the player once, on release.
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "ui/playback/local_player_model.h"

namespace sorvane {

class PlayerSeekBarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sorvane::LocalPlayerModel* player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY isDraggingChanged)
    Q_PROPERTY(double shownFraction READ shownFraction NOTIFY shownFractionChanged)
    // The shown position and the track's length in seconds, as an assistive technology reads them.
    Q_PROPERTY(double shownSeconds READ shownSeconds NOTIFY shownFractionChanged)
    Q_PROPERTY(double durationSeconds READ duration NOTIFY shownFractionChanged)

public:
    explicit PlayerSeekBarModel(QObject* parent = nullptr);

    LocalPlayerModel* player() const { return player_; }
    void setPlayer(LocalPlayerModel* player);
    bool isDragging() const { return draftFraction_.has_value(); }
    // The dragged fraction during a drag; otherwise position ÷ duration, at most 1; 0 without a duration.
    double shownFraction() const;
    // shownFraction of the duration: 0 … duration.
    double shownSeconds() const { return shownFraction() * duration(); }
    // The track's length; 0 without a track or a known, finite length.
    double duration() const;

    // The pointer is at `x` of a bar `width` wide; ignored while the track has no duration.
    Q_INVOKABLE void dragTo(double x, double width);
    // Seeks to the dragged position, once, and ends the drag.
    Q_INVOKABLE void endDrag();
    // Ends a drag without seeking (the pointer was taken away).
    Q_INVOKABLE void cancelDrag();

signals:
    void playerChanged();
    void isDraggingChanged();
    void shownFractionChanged();

private:
    void setDraft(std::optional<double> draft);

    QPointer<LocalPlayerModel> player_;
    std::optional<double> draftFraction_;
    std::vector<QMetaObject::Connection> playerConnections_;
};

}  // namespace sorvane
