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
    // backend (QT_QUICK_BACKEND, QSG_RHI_BACKEND). Call before the first window is made.
    static void chooseForThisMachine();
};

}  // namespace sorvane
