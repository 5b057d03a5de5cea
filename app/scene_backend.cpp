#include "scene_backend.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>

namespace sorvane {
namespace {

// The name of the OpenGL renderer of this display, or nothing when OpenGL is not there.
QString openGLRendererName() {
    QOpenGLContext context;
    if (!context.create()) return {};
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) return {};
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    const QString renderer = name ? QString::fromLatin1(name) : QString();
    context.doneCurrent();
    return renderer;
}

}  // namespace

bool SceneBackend::isSoftwareRasteriser(const QString& rendererName) {
    for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (rendererName.contains(QLatin1String(rasteriser), Qt::CaseInsensitive)) return true;
    }
    return false;
}

void SceneBackend::chooseForThisMachine() {
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND")) return;
    // Off screen there is no OpenGL: Qt Quick draws in software already.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
    if (isSoftwareRasteriser(openGLRendererName())) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

}  // namespace sorvane
