// SPDX-License-Identifier: GPL-3.0-or-later
// The start of the zephra binary as a user meets it: from exec to the main window's first frame,
// told by the scene graph's render-loop log, the CPU time the main thread and the whole process
// spent (read from /proc the moment the frame is logged, with the process stopped), and the wall time.
// The desk case seeds a user's settings (four routes, onboarding done) and keeps the session bus the
// bench runs in: run it inside scripts/pipewire-session.sh. The light case starts with fresh
// settings and no session bus. Cold runs start with an empty cache folder (compiled QML, shaders,
// fonts); warm runs reuse one that an untimed start has filled.
// Runs on the platform QT_QPA_PLATFORM names (offscreen when unset; xcb under Xvfb).
// ZEPHRA_STARTUP_BINARY names another build of zephra to start, to set two builds side by side.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/models/app_route.h"
#include "core/store/route_state_persistence.h"
#include "core/support/user_defaults.h"
#include "core/support/uuid.h"

namespace sorvane {
namespace {

// The settings that mark the onboarding done: the finished tour, and the tour campaign the user has
// seen (a newer campaign shows the tour again).
constexpr const char* onboardingCompletedKey = "Zephra.onboardingCompleted.v1";
constexpr const char* onboardingCampaignKey = "Zephra.onboarding.campaign.completed";
constexpr const char* onboardingCampaign = "2.5-theme-genre-refresh-v1";

// The render-loop log's line for a frame drawn on the main thread (software, basic loop), and the
// main thread's line once the render thread has drawn the first frame (threaded loop).
constexpr const char* firstFrameMark = "Frame rendered";
constexpr const char* firstThreadedFrameMark = "Frame prepared";

struct Cpu {
    double mainThread = 0;
    double process = 0;
};

// User plus system time, in seconds, from a /proc stat line (fields 14 and 15). For the process's
// own line that includes every thread, the ended ones too.
std::optional<double> statCpuSeconds(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    if (!std::getline(file, line)) return std::nullopt;
    const auto close = line.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream rest(line.substr(close + 2));
    const std::vector<std::string> fields{std::istream_iterator<std::string>(rest), {}};
    if (fields.size() < 13) return std::nullopt;
    const double ticks = std::stod(fields[11]) + std::stod(fields[12]);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::optional<Cpu> cpuOf(qint64 pid) {
    const std::string folder = "/proc/" + std::to_string(pid);
    const auto process = statCpuSeconds(folder + "/stat");
    const auto mainThread = statCpuSeconds(folder + "/task/" + std::to_string(pid) + "/stat");
    if (!process || !mainThread) return std::nullopt;
    return Cpu{*mainThread, *process};
}

// A user's desk: four routes and the onboarding behind them.
void seedDesk(const std::filesystem::path& configHome) {
    support::UserDefaults defaults(configHome / "Zephra" / "defaults.json");
    RouteStatePersistence::State state;
    for (const char* app : {"org.mozilla.firefox", "com.spotify.Client", "org.videolan.VLC", "org.gnome.Rhythmbox3"})
        state.routes.emplace_back(support::Uuid::random(), app, app, std::nullopt, std::nullopt);
    state.selectedRouteID = state.routes.front().id;
    RouteStatePersistence(defaults).write(*RouteStatePersistence::encode(state));
    defaults.set(onboardingCompletedKey, true);
    defaults.set(onboardingCampaignKey, std::string(onboardingCampaign));
}

enum class Desk {
    seeded,
    light
};

struct Start {
    bool framed = false;
    double wallSeconds = 0;
    Cpu cpu;
};

// Starts zephra, stops it at its first logged frame and reads what it spent until then.
Start startOnce(Desk desk, const QString& cacheHome) {
    QTemporaryDir home;
    const QString configHome = home.filePath(QStringLiteral("config"));
    if (desk == Desk::seeded) seedDesk(configHome.toStdString());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome);
    if (desk == Desk::light)
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
    QProcess zephra;
    zephra.setProcessEnvironment(environment);
    zephra.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    zephra.start(qEnvironmentVariable("ZEPHRA_STARTUP_BINARY", QStringLiteral(ZEPHRA_EXECUTABLE)), {});
    Start start;
    QByteArray output;
    while (!start.framed && timer.elapsed() < 30'000 && zephra.state() != QProcess::NotRunning) {
        zephra.waitForReadyRead(2);
        output += zephra.readAll();
        start.framed = output.contains(firstFrameMark) || output.contains(firstThreadedFrameMark);
    }
    start.wallSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    if (start.framed) {
        ::kill(static_cast<pid_t>(zephra.processId()), SIGSTOP);
        const auto cpu = cpuOf(zephra.processId());
        start.framed = cpu.has_value();
        if (cpu) start.cpu = *cpu;
    }
    zephra.kill();
    zephra.waitForFinished();
    return start;
}

enum class Cache {
    cold,
    warm
};

void execToFirstFrame(benchmark::State& state, Desk desk, Cache cache) {
    QTemporaryDir sharedCache;
    if (cache == Cache::warm && !startOnce(desk, sharedCache.path()).framed) {
        state.SkipWithError("zephra rendered no frame within 30 s");
        return;
    }
    Cpu total;
    int runs = 0;
    for (auto _ : state) {
        QTemporaryDir freshCache;
        const Start start = startOnce(desk, cache == Cache::warm ? sharedCache.path() : freshCache.path());
        state.SetIterationTime(start.wallSeconds);
        if (!start.framed) {
            state.SkipWithError("zephra rendered no frame within 30 s");
            break;
        }
        total.mainThread += start.cpu.mainThread;
        total.process += start.cpu.process;
        ++runs;
    }
    if (runs == 0) return;
    state.counters["main_thread_cpu_ms"] = total.mainThread / runs * 1000;
    state.counters["process_cpu_ms"] = total.process / runs * 1000;
}
BENCHMARK_CAPTURE(execToFirstFrame, desk_cold, Desk::seeded, Cache::cold)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(execToFirstFrame, desk_warm, Desk::seeded, Cache::warm)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(execToFirstFrame, light_cold, Desk::light, Cache::cold)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(execToFirstFrame, light_warm, Desk::light, Cache::warm)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace sorvane

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
