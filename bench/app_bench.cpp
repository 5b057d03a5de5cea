// The application's start and idle costs, offscreen on the demo desk's simulated hardware: time
// from creating the QML engine to the main window's first frame, main-thread CPU while four live
// routes meter, and the process's resident memory with that desk on screen.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTimer>

#include <chrono>
#include <ctime>
#include <fstream>
#include <string>

#include "demo_desk.h"
#include "main_window_loader.h"
#include "zephra_qml_plugins.h"

namespace sorvane {
namespace {

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
