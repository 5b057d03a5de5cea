// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Chooses how Qt Quick draws the windows on this machine. Without a graphics device (no DRM render
// node, no NVIDIA device: virtual machines, virtual displays, servers) OpenGL can only be a
// software rasteriser, and Qt Quick's own software renderer, which redraws only the parts of the
// window that changed, costs a fraction of a full OpenGL frame drawn on the processor.
#include <QString>
#include <QStringList>

namespace sorvane {

struct SceneBackend {
    SceneBackend() = delete;

    // Whether a machine with these device nodes (names under /dev and /dev/dri) has no graphics
    // device that OpenGL could draw with.
    static bool lacksGraphicsDevice(const QStringList& deviceNodes, const QStringList& driNodes);
    // Picks the software renderer on a machine without a graphics device, unless the user chose a
    // backend (QT_QUICK_BACKEND, QSG_RHI_BACKEND); with the software renderer, keeps the raster
    // fills on one thread. Call before the first window is made.
    static void chooseForThisMachine();
    // Whether Qt Quick's software renderer draws the windows (chosen here or by the user).
    static bool drawsInSoftware();
    // The raster engine splits every tall fill across Qt's global thread pool and waits for it;
    // waking a thread per slice costs more than the slices of the thin strips the window redraws
    // at each meter tick. With one pool thread the slices run one after another. The window's own
    // slow work runs on a pool of its own (background_work), so nothing long ever waits there.
    static void keepRasterFillsOnOneThread();
};

}  // namespace sorvane
