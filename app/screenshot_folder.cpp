#include "screenshot_folder.h"

#include <QDir>
#include <QFileInfo>

namespace sorvane {

std::optional<ScreenshotFolder> ScreenshotFolder::prepare(const QString& path, QString& error) {
    const QFileInfo info(path);
    if (info.exists() && !info.isDir()) {
        error = QStringLiteral("%1 is not a folder.").arg(path);
        return std::nullopt;
    }
    if (!info.exists() && !QDir().mkpath(path)) {
        error = QStringLiteral("Could not make the folder %1.").arg(path);
        return std::nullopt;
    }
    return ScreenshotFolder(QFileInfo(path).absoluteFilePath());
}

QString ScreenshotFolder::filePath(const QString& fileName) const {
    return QDir(path_).filePath(fileName);
}

}  // namespace sorvane
