// SPDX-License-Identifier: GPL-3.0-or-later
// The login item's command: the installed name when the running binary is the one the search path
// finds as "zephra", the binary's absolute path for a build that is not installed.
#include "autostart_command.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace sorvane::testing {
namespace {

// An executable file at `path`.
bool makeExecutable(const QString& path) {
    // Opening a file for writing does not create its parent folders, so they are made first; a
    // failure here surfaces as a failed open below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write("#!/bin/sh\n");
    file.close();
    // This replaces the whole mode, so read and write are named again beside execute.
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(AutostartCommandTest, TheInstalledNameOnlyWhereTheSearchPathFindsThisVeryBinary) {
    QTemporaryDir root;
    const QString installed = root.filePath(QStringLiteral("usr/bin/zephra"));
    const QString build = root.filePath(QStringLiteral("src/build/bin/zephra"));
    const QString other = root.filePath(QStringLiteral("opt/old/bin/zephra"));
    // All three files hold the same text, so only their location tells them apart.
    for (const QString& binary : {installed, build, other}) ASSERT_TRUE(makeExecutable(binary));
    const QString bin = root.filePath(QStringLiteral("usr/bin"));
    const QString localBin = root.filePath(QStringLiteral("usr/local/bin"));
    ASSERT_TRUE(QDir().mkpath(localBin));
    // The link gives the installed binary a second path, so the case that uses it passes only if
    // links are followed rather than path text compared.
    ASSERT_TRUE(QFile::link(installed, localBin + QStringLiteral("/zephra")));
    const QString oldBin = root.filePath(QStringLiteral("opt/old/bin"));

    struct Case {
        const char* what;
        QString running;
        QStringList searchPath;
        QString expected;
    };
    // The first match decides: with {oldBin, bin} the search meets opt/old/bin/zephra before the
    // running usr/bin/zephra, so the full path is expected although the right file comes later.
    // The folder "/none" is never created, which checks that a missing entry is passed over.
    const std::vector<Case> cases{
        {"installed in a folder of the search path", installed, {oldBin + "/none", bin}, QStringLiteral("zephra")},
        {"reached through a link on the search path", installed, {localBin}, QStringLiteral("zephra")},
        {"an uninstalled build", build, {bin}, build},
        {"another zephra comes first on the search path", installed, {oldBin, bin}, installed},
        {"no zephra on the search path", installed, {}, installed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AutostartCommand::forBinary(c.running, c.searchPath), c.expected);
    }
}

}  // namespace
}  // namespace sorvane::testing
