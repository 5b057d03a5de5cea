// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shows a file in the desktop's file manager with the file selected (the FileManager1 D-Bus
// service), or, where no file manager answers, opens the folder that holds it. Never runs a shell.
#include <QString>

namespace sorvane {

struct FileManagerReveal {
    // Asynchronous: returns at once; the fallback runs when the D-Bus call fails.
    static void reveal(const QString& localPath);
};

}  // namespace sorvane
