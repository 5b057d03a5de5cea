// SPDX-License-Identifier: GPL-3.0-or-later
// The application's start and running costs on the demo desk's simulated hardware: time from exec
// of the zephra binary and from creating the store to the main window's first frame; the process's
// CPU (every thread) and frames per second over 10 s with four live routes metering, with normal
// and reduced motion, with the window hidden and without a window (the routes' own cost); the
// resident memory with that desk on screen.
// Runs on the platform QT_QPA_PLATFORM names (offscreen when unset; xcb under Xvfb).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTimer>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <string>

#include "demo_desk.h"
#include "main_window_loader.h"
#include "scene_backend.h"
#include "zephra_qml_plugins.h"

namespace sorvane {
namespace {

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// CPU time of the whole process, every thread.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// Runs the main thread's event loop for a wall time: it sleeps between events, as the application's does.
void runEventsFor(std::chrono::milliseconds wall) {
    QEventLoop loop;
    QTimer::singleShot(wall, &loop, &QEventLoop::quit);
    loop.exec();
}

// From creating the store (services started) to the first frame the main window swaps in.
void firstFrameOfTheMainWindow(benchmark::State& state) {
    for (auto _ : state) {
        DemoDesk desk;
        QElapsedTimer timer;
        timer.start();
        desk.store();
        QQmlApplicationEngine engine;
        QQuickWindow* window = MainWindowLoader::load(engine, desk.store(), false, false);
        if (!window) {
            state.SkipWithError("the main window did not load");
            break;
        }
        bool swapped = false;
        QObject::connect(window, &QQuickWindow::frameSwapped, [&swapped] { swapped = true; });
        while (!swapped && timer.elapsed() < 10'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        if (!swapped) state.SkipWithError("no frame within 10 s");
    }
}
BENCHMARK(firstFrameOfTheMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// From exec of the zephra binary to its first rendered frame, told by the scene graph's frame log,
// with fresh settings and no session bus (no audio server is needed for the window to show).
void execToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                           QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
        QProcess zephra;
        zephra.setProcessEnvironment(environment);
        zephra.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer timer;
        timer.start();
        zephra.start(QStringLiteral(ZEPHRA_EXECUTABLE), {});
        QByteArray output;
        bool framed = false;
        while (!framed && timer.elapsed() < 20'000 && zephra.state() != QProcess::NotRunning) {
            zephra.waitForReadyRead(5);
            output += zephra.readAll();
            framed = output.contains("Frame rendered");
        }
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        zephra.kill();
        zephra.waitForFinished();
        if (!framed) state.SkipWithError("zephra rendered no frame within 20 s");
    }
}
BENCHMARK(execToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

enum class Motion {
    normal,
    reduced,
    hidden,
    // No window at all, the store told the desk is out of sight: what the routes cost on their own.
    noWindow
};

// Process and main-thread CPU and frames per second over 10 s of four live routes metering in the
// main window.
void fourLiveRoutes(benchmark::State& state, Motion motion) {
    DemoDesk desk;
    if (!desk.addRoutes(4, 4)) state.SkipWithError("the routes did not go live");
    QQmlApplicationEngine engine;
    QQuickWindow* window =
        motion == Motion::noWindow ? nullptr : MainWindowLoader::load(engine, desk.store(), false, false);
    if (motion == Motion::noWindow) {
        desk.store().setUIVisible(false);
    } else if (!window) {
        state.SkipWithError("the main window did not load");
        return;
    }
    if (motion == Motion::reduced) {
        QObject* model = window->property("model").value<QObject*>();
        if (model) model->setProperty("systemReduceMotion", true);
    }
    if (motion == Motion::hidden) window->hide();
    int frames = 0;
    if (window) QObject::connect(window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    runEventsFor(std::chrono::milliseconds(1000));
    constexpr double seconds = 10;
    double cpuShare = 0;
    double framesPerSecond = 0;
    double mainShare = 0;
    for (auto _ : state) {
        frames = 0;
        const double cpuBefore = processCpuSeconds();
        const double mainBefore = threadCpuSeconds();
        runEventsFor(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
        cpuShare = (processCpuSeconds() - cpuBefore) / seconds;
        mainShare = (threadCpuSeconds() - mainBefore) / seconds;
        framesPerSecond = frames / seconds;
    }
    state.counters["process_cpu_percent"] = cpuShare * 100;
    state.counters["frames_per_second"] = framesPerSecond;
    // The window's own share: the simulated routes run on other threads.
    state.counters["main_thread_cpu_percent"] = mainShare * 100;
}
BENCHMARK_CAPTURE(fourLiveRoutes, normal_motion, Motion::normal)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(fourLiveRoutes, reduced_motion, Motion::reduced)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(fourLiveRoutes, window_hidden, Motion::hidden)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(fourLiveRoutes, no_window, Motion::noWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

// Main-thread CPU over two seconds of wall time with four live routes metering on screen.
void mainThreadWithFourLiveRoutes(benchmark::State& state) {
    DemoDesk desk;
    if (!desk.addRoutes(4, 4)) state.SkipWithError("the routes did not go live");
    QQmlApplicationEngine engine;
    QQuickWindow* window = MainWindowLoader::load(engine, desk.store(), false, false);
    if (!window) state.SkipWithError("the main window did not load");
    runEventsFor(std::chrono::milliseconds(500));
    double cpuShare = 0;
    for (auto _ : state) {
        const double cpuBefore = threadCpuSeconds();
        runEventsFor(std::chrono::milliseconds(2000));
        cpuShare = (threadCpuSeconds() - cpuBefore) / 2.0;
    }
    state.counters["main_thread_cpu_percent"] = cpuShare * 100;
    state.counters["resident_MB"] = residentMegabytes();
}
BENCHMARK(mainThreadWithFourLiveRoutes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace sorvane

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    sorvane::SceneBackend::chooseForThisMachine();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
