#pragma once
// Chooses how Qt Quick draws the windows on this machine: where OpenGL is only a software
// rasteriser (llvmpipe, softpipe, swrast: virtual displays, machines without a graphics driver),
// Qt Quick's own software renderer, which redraws only the parts of the window that changed,
// costs a fraction of a full OpenGL frame drawn on the processor.
#include <QString>

namespace sorvane {

struct SceneBackend {
    SceneBackend() = delete;

    // Whether an OpenGL renderer name belongs to a software rasteriser.
    static bool isSoftwareRasteriser(const QString& rendererName);
    // Picks the software renderer when this display's OpenGL is a software rasteriser, unless the
    // user chose a backend (QT_QUICK_BACKEND, QSG_RHI_BACKEND). Call before the first window.
    static void chooseForThisMachine();
};

}  // namespace sorvane
