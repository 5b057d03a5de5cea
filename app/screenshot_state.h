// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One view state `zephra --screenshot` renders: its file name, the demo desk it shows and what is
// done to the desk and the window before the capture.
#include <QList>
#include <QQuickWindow>
#include <QString>

#include <functional>
#include <memory>

class QTemporaryDir;

namespace sorvane {

class DemoDesk;

struct ScreenshotState {
    QString fileName;
    int routes = 0;
    int liveRoutes = 0;
    bool processPickerOpen = false;
    bool captureDenied = false;
    // The about window rather than the main window.
    bool aboutWindow = false;
    // Brings the desk into the state once its routes exist and before the window loads (selects a
    // route, queues a track); false with `error` set when it could not.
    std::function<bool(DemoDesk&, QString& error)> prepareDesk = {};
    // Acts on the loaded window before the capture (presents a sheet, opens a popup).
    std::function<bool(QQuickWindow&, QString& error)> prepareWindow = {};

    // Every state, in the order they are rendered.
    static const QList<ScreenshotState>& all();
};

// The states of each area of the window, each kept in its own file.
QList<ScreenshotState> shellScreenshotStates();
QList<ScreenshotState> editorScreenshotStates();
QList<ScreenshotState> editorSheetsScreenshotStates();
QList<ScreenshotState> deckScreenshotStates();
QList<ScreenshotState> lyricsScreenshotStates();
QList<ScreenshotState> onboardingScreenshotStates();
QList<ScreenshotState> settingsScreenshotStates();
QList<ScreenshotState> layoutScreenshotStates();
QList<ScreenshotState> engagementScreenshotStates();
QList<ScreenshotState> storageScreenshotStates();

// Adds the player route, selects and starts it, and plays a generated track with synced lyrics
// from `folder`, which lives as long as the state.
bool playDemoTrack(DemoDesk& desk, const std::shared_ptr<QTemporaryDir>& folder, QString& error);

}  // namespace sorvane
