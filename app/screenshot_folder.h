// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder `zephra --screenshot` writes into: made when missing, refused when the path names
// something that is not a folder. Files go only directly into it, under the fixed state names.
#include <QImage>
#include <QString>

#include <optional>

namespace sorvane {

class ScreenshotFolder final {
public:
    // The folder ready for writing, or none with `error` set.
    static std::optional<ScreenshotFolder> prepare(const QString& path, QString& error);

    // The path of a state's file; `fileName` is one of the fixed state names.
    QString filePath(const QString& fileName) const;
    // Writes `image` as PNG under `fileName` through a new file renamed into place, so whatever was
    // left at that name (a symbolic link included) is replaced and never written through.
    bool writePng(const QString& fileName, const QImage& image, QString& error) const;

private:
    explicit ScreenshotFolder(QString absolutePath) : path_(std::move(absolutePath)) {}
    QString path_;
};

}  // namespace sorvane
