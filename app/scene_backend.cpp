// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene_backend.h"

#include <QDir>
#include <QQuickWindow>
#include <QThreadPool>

#include <algorithm>

namespace sorvane {

// Chooses software drawing when the device listings show neither a render node nor nvidia0; a lone
// card0 does not count. An explicit environment choice skips that test, but the thread limit still
// follows from the backend in effect.
bool SceneBackend::lacksGraphicsDevice(const QStringList& deviceNodes, const QStringList& driNodes) {
    const bool renderNode = std::any_of(driNodes.begin(), driNodes.end(),
                                        [](const QString& node) { return node.startsWith(QLatin1String("renderD")); });
    return !renderNode && !deviceNodes.contains(QStringLiteral("nvidia0"));
}

void SceneBackend::chooseForThisMachine() {
    const bool userChose =
        qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND");
    if (!userChose) {
        // Device nodes are special files, which entryList leaves out without QDir::System.
        const QStringList devices =
            QDir(QStringLiteral("/dev")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        const QStringList dri =
            QDir(QStringLiteral("/dev/dri")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        // The graphics API must be set before the first Qt Quick window is made.
        if (lacksGraphicsDevice(devices, dri)) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
    if (drawsInSoftware()) keepRasterFillsOnOneThread();
}

bool SceneBackend::drawsInSoftware() {
    return QQuickWindow::sceneGraphBackend() == QLatin1String("software") ||
           qEnvironmentVariable("QT_QUICK_BACKEND") == QLatin1String("software");
}

void SceneBackend::keepRasterFillsOnOneThread() {
    // This pool is shared by the whole process, so other work queued on it also runs one task at a
    // time.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

}  // namespace sorvane
