// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the X server reports a window as fully covered by other windows. Qt tells exposure only by
// mapping, so a window buried under others still counts as seen; this watch asks the server for the
// window's visibility changes. Elsewhere (Wayland, offscreen) a window never counts as covered.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWindow>

#include <cstdint>

namespace sorvane {

class X11WindowOcclusion final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit X11WindowOcclusion(QWindow& window);
    ~X11WindowOcclusion() override;

    bool isFullyObscured() const { return fullyObscured_; }
    // Asks the server for the window's visibility changes once its native window exists; call it
    // again after the native window is made anew (the call is cheap when nothing changed).
    void watchNativeWindow();

signals:
    void fullyObscuredChanged();

protected:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void setFullyObscured(bool obscured);

    QPointer<QWindow> window_;
    std::uint32_t watchedWindow_ = 0;
    bool fullyObscured_ = false;
};

}  // namespace sorvane
