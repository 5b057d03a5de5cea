// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the ui test programs that need a real X server: GoogleTest on the xcb platform, on
// an Xvfb of its own (so a test never draws on the desktop it runs from), under a fixed ICU locale.
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "fixed_test_locale.h"

namespace {

struct XServer {
    pid_t pid = -1;
    std::string display;
};

// Starts Xvfb on a display it picks itself and waits until it takes connections.
XServer startXvfb() {
    int channel[2];
    if (pipe(channel) != 0) return {};
    XServer server;
    server.pid = fork();
    if (server.pid == 0) {
        dup2(channel[1], 1);
        close(channel[0]);
        execlp("Xvfb", "Xvfb", "-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp", nullptr);
        _exit(127);
    }
    close(channel[1]);
    char number[32] = {};
    FILE* reader = fdopen(channel[0], "r");
    if (reader && std::fgets(number, sizeof number, reader)) server.display = ":" + std::string(number);
    if (reader) std::fclose(reader);
    while (!server.display.empty() && (server.display.back() == '\n')) server.display.pop_back();
    return server;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    const XServer server = startXvfb();
    if (server.display.empty()) {
        std::fprintf(stderr, "no X server: Xvfb did not start\n");
        return 1;
    }
    qputenv("DISPLAY", server.display.c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8());
    int status = 0;
    {
        QGuiApplication app(argc, argv);
        sorvane::testing::useFixedTestLocale();
        status = RUN_ALL_TESTS();
    }
    kill(server.pid, SIGTERM);
    waitpid(server.pid, nullptr, 0);
    return status;
}
