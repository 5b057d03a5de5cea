// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Auto-follow of the lyrics list: the list glides to the sung line, except while the pointer is over
// it and for a short while after it left; a resume action follows again at once.
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace sorvane {

class LyricsFollow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool followSuspended READ followSuspended NOTIFY followSuspendedChanged)
    Q_PROPERTY(double anchorY READ anchorY WRITE setAnchorY NOTIFY anchorYChanged)

public:
    static constexpr std::chrono::milliseconds defaultResumeDelay{2000};

    explicit LyricsFollow(QObject* parent = nullptr);
    LyricsFollow(std::chrono::milliseconds resumeDelay, QObject* parent);

    bool followSuspended() const { return followSuspended_; }
    bool isResumePending() const { return resumeTimer_.isActive(); }
    double anchorY() const { return anchorY_; }
    void setAnchorY(double anchorY);

    // The model's current line changed: glides unless following is paused.
    Q_INVOKABLE void lineChanged();
    Q_INVOKABLE void pointerEntered();
    // Following resumes once the pointer stayed away for the resume delay.
    Q_INVOKABLE void pointerExited();
    // The resume button: follows at once, although the pointer is still over the list.
    Q_INVOKABLE void resumeNow();

    // The content position that holds row `rowIndex` at the anchor: the row's point at `anchorY` of
    // its height meets `anchorY` of the visible height; no row (-1) shows the top. Kept inside the
    // content.
    Q_INVOKABLE double glideTarget(int rowIndex, double rowY, double rowHeight, double viewHeight,
                                   double contentHeight) const;

signals:
    void followSuspendedChanged();
    void anchorYChanged();
    // The list should glide, animated, to the model's current line.
    void glideRequested();

private:
    void setFollowSuspended(bool suspended);
    void follow();

    bool followSuspended_ = false;
    double anchorY_ = 0.35;
    QTimer resumeTimer_;
};

}  // namespace sorvane
