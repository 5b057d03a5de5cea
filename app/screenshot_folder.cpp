// SPDX-License-Identifier: GPL-3.0-or-later
#include "screenshot_folder.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include "core/support/atomic_file.h"

namespace sorvane {

// Makes sure of the output folder once, then writes images into it. Callers start from prepare,
// since the constructor is private, so filePath and writePng can rely on an absolute path that
// named a folder at that time. writePng encodes the image in memory first and hands over the
// finished bytes, so an encoding failure leaves the file already at that name untouched.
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
    // A relative path is resolved now, so a later change of the working directory does not move
    // the output.
    return ScreenshotFolder(QFileInfo(path).absoluteFilePath());
}

QString ScreenshotFolder::filePath(const QString& fileName) const {
    return QDir(path_).filePath(fileName);
}

bool ScreenshotFolder::writePng(const QString& fileName, const QImage& image, QString& error) const {
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        error = QStringLiteral("the image could not be encoded");
        return false;
    }
    const std::error_code failure = support::AtomicFile::writeReplacingLink(
        filePath(fileName).toStdString(), std::string_view(png.constData(), png.size()), 0644);
    if (failure) {
        error = QStringLiteral("the file could not be written: %1").arg(QString::fromStdString(failure.message()));
        return false;
    }
    return true;
}

}  // namespace sorvane
