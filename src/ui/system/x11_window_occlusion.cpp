// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/system/x11_window_occlusion.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace sorvane {
namespace {

// Asks the X server for one window's visibility events and turns them into a flag with a change
// signal. xConnection gives null where Qt does not run on X11; then no filter is installed and no
// window is watched, so the flag stays false. On X11, watchNativeWindow selects the events and
// records the window's id, and nativeEventFilter compares later events with that id before it
// hands the state to setFullyObscured.
xcb_connection_t* xConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

X11WindowOcclusion::X11WindowOcclusion(QWindow& window) : window_(&window) {
    if (xConnection()) QCoreApplication::instance()->installNativeEventFilter(this);
}

X11WindowOcclusion::~X11WindowOcclusion() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

void X11WindowOcclusion::watchNativeWindow() {
    xcb_connection_t* connection = xConnection();
    if (!connection || !window_ || !window_->handle()) return;
    const auto native = static_cast<xcb_window_t>(window_->winId());
    if (native == watchedWindow_) return;
    // Add visibility changes to the events Qt already asked for, keeping its own.
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, native), nullptr);
    if (!attributes) return;
    // The server replaces this client's whole mask, so the visibility bit alone would switch off
    // Qt's other events.
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(connection, native, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    watchedWindow_ = native;
    // A remade native window must not inherit the covered state of the one before.
    setFullyObscured(false);
}

bool X11WindowOcclusion::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (watchedWindow_ == 0 || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events made by SendEvent; the lower seven hold the type.
    if ((event->response_type & 0x7f) != XCB_VISIBILITY_NOTIFY) return false;
    const auto* visibility = static_cast<const xcb_visibility_notify_event_t*>(message);
    if (visibility->window == watchedWindow_) setFullyObscured(visibility->state == XCB_VISIBILITY_FULLY_OBSCURED);
    return false;
}

void X11WindowOcclusion::setFullyObscured(bool obscured) {
    if (fullyObscured_ == obscured) return;
    fullyObscured_ = obscured;
    emit fullyObscuredChanged();
}

}  // namespace sorvane
