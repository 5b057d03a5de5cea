// SPDX-License-Identifier: GPL-3.0-or-later
// The start of the zephra binary: from exec to the main window's first frame, told by the scene
// graph's render-loop log, the CPU time zephra's main thread and the whole zephra process spent
// (read from /proc the moment the frame is logged, with the process stopped), and the wall time.
//
// Columns: zephra_main_cpu_ms_* and zephra_process_cpu_ms_* are zephra's own CPU to its first frame
// (median and best of the runs); zephra_main_faults_median counts the pages its main thread touched
// for the first time until then. "Time" is the wall time to the first frame (mean). "CPU" is only
// this bench's own polling thread and says nothing about zephra.
//
// The user case is the start a returning user meets: the player deck's route selected (so the editor
// shows the deck), a Demo Player stream playing with its route in Auto, two application routes Off,
// a saved preset, a band pace, an engagement record, and no finished tour campaign, so the tour
// opens over the desk. It always runs on xcb: on DISPLAY when set, otherwise on an Xvfb of its own.
// The desk case seeds four routes with the onboarding done; the light case starts with fresh
// settings and no session bus. Both run on the platform QT_QPA_PLATFORM names (offscreen when unset).
// The user and desk cases keep the session bus the bench runs in: run the bench inside
// scripts/pipewire-session.sh. Cold runs start with an empty cache folder (compiled QML, shaders,
// fonts); warm runs reuse one that an untimed start has filled.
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

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/engagement/retention_state_v1.h"
#include "core/models/app_route.h"
#include "core/models/eq_preset.h"
#include "core/store/preset_store.h"
#include "core/store/route_state_persistence.h"
#include "core/support/settings_registry.h"
#include "core/support/user_defaults.h"
#include "core/support/uuid.h"

namespace sorvane {
namespace {

// The render-loop log's line for a frame drawn on the main thread (software, basic loop), and the
// main thread's line once the render thread has drawn the first frame (threaded loop).
constexpr const char* firstFrameMark = "Frame rendered";
constexpr const char* firstThreadedFrameMark = "Frame prepared";

// What a start cost up to its first frame.
struct StartCost {
    double mainThread = 0;
    double process = 0;
    // Pages the main thread touched for the first time: on a loaded or virtual machine each costs
    // far more than the work done on it.
    double mainThreadFaults = 0;
};

struct StatLine {
    double cpuSeconds = 0;
    double minorFaults = 0;
};

// User plus system time, in seconds (fields 14 and 15), and minor faults (field 10) from a /proc
// stat line. For the process's own line they include every thread, the ended ones too.
std::optional<StatLine> readStatLine(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    if (!std::getline(file, line)) return std::nullopt;
    const auto close = line.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream rest(line.substr(close + 2));
    const std::vector<std::string> fields{std::istream_iterator<std::string>(rest), {}};
    if (fields.size() < 13) return std::nullopt;
    const double ticks = std::stod(fields[11]) + std::stod(fields[12]);
    return StatLine{ticks / static_cast<double>(sysconf(_SC_CLK_TCK)), std::stod(fields[7])};
}

std::optional<StartCost> startCostOf(qint64 pid) {
    const std::string folder = "/proc/" + std::to_string(pid);
    const auto process = readStatLine(folder + "/stat");
    const auto mainThread = readStatLine(folder + "/task/" + std::to_string(pid) + "/stat");
    if (!process || !mainThread) return std::nullopt;
    return StartCost{mainThread->cpuSeconds, process->cpuSeconds, mainThread->minorFaults};
}

// A user's desk: four routes and the onboarding behind them.
void seedDesk(const std::filesystem::path& configHome) {
    support::UserDefaults defaults(configHome / "Zephra" / "defaults.json");
    RouteStatePersistence::State state;
    for (const char* app : {"org.mozilla.firefox", "com.spotify.Client", "org.videolan.VLC", "org.gnome.Rhythmbox3"})
        state.routes.emplace_back(support::Uuid::random(), app, app, std::nullopt, std::nullopt);
    state.selectedRouteID = state.routes.front().id;
    RouteStatePersistence(defaults).write(*RouteStatePersistence::encode(state));
    settings::onboardingCompleted.write(defaults, true);
    settings::onboardingCampaign.write(defaults, std::string(settings::currentOnboardingCampaign));
}

// The player deck's route, as the desk stores it.
constexpr const char* playerBundleID = "zephra.player.local";
// The demo player stream the user case plays, and the route that follows it in Auto.
constexpr const char* demoPlayerID = "org.sorvane.DemoPlayer";

AppRoute routeFor(const char* bundleID, const char* name, RouteActivationMode mode) {
    AppRoute route(support::Uuid::random(), bundleID, name, std::nullopt, std::nullopt);
    route.activationMode = mode;
    return route;
}

// A returning user's desk: the deck selected, the current tour campaign not yet seen.
void seedReturningUser(const std::filesystem::path& configHome) {
    support::UserDefaults defaults(configHome / "Zephra" / "defaults.json");
    RouteStatePersistence::State state;
    AppRoute deck = routeFor(playerBundleID, "Local Library", RouteActivationMode::off);
    deck.kind = RouteKind::localPlayer;
    state.routes.push_back(deck);
    state.routes.push_back(routeFor(demoPlayerID, "Demo Player", RouteActivationMode::automatic));
    state.routes.push_back(routeFor("org.mozilla.firefox", "Firefox", RouteActivationMode::off));
    state.routes.push_back(routeFor("org.videolan.VLC", "VLC", RouteActivationMode::off));
    state.selectedRouteID = deck.id;
    RouteStatePersistence(defaults).write(*RouteStatePersistence::encode(state));
    PresetStore(defaults).save(EQPreset(support::Uuid::random(), "Evening", support::Date::now(),
                                        {3, 2, 1, 0, -1, -1, 0, 1, 2, 3}, GenrePreset::flat, std::nullopt, -1.5, {},
                                        0));
    settings::bandSlewPace.write(defaults, 12.0);
    RetentionStateV1 retention =
        RetentionStateV1::fresh(support::Date::now().adding(-14 * 86'400.0), support::Uuid::random());
    retention.analyticsConsent = AnalyticsConsent::disabled;
    const std::string encoded = retention.encode();
    settings::retentionState.write(defaults, support::UserDefaults::Bytes(encoded.begin(), encoded.end()));
    settings::onboardingCompleted.write(defaults, true);
}

// An X display for the user case: DISPLAY when set, otherwise an Xvfb the bench starts once and
// ends as it exits.
QString xDisplay() {
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) return qEnvironmentVariable("DISPLAY");
    static QProcess server;
    static QString display;
    if (server.state() != QProcess::NotRunning) return display;
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray number;
    while (!number.contains('\n') && server.waitForReadyRead(10'000)) number += server.readAllStandardOutput();
    display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    return display;
}

// The demo player the user case's Auto route follows: a silent stream under the demo player's name,
// playing until the bench exits.
void startDemoPlayer() {
    static QProcess player;
    if (player.state() != QProcess::NotRunning) return;
    player.setStandardInputFile(QStringLiteral("/dev/zero"));
    player.start(QStringLiteral("pw-cat"),
                 {QStringLiteral("--playback"), QStringLiteral("-P"),
                  QStringLiteral("{ application.id = \"%1\" application.name = \"Demo Player\" }")
                      .arg(QString::fromLatin1(demoPlayerID)),
                  QStringLiteral("--format"), QStringLiteral("f32"), QStringLiteral("--rate"), QStringLiteral("48000"),
                  QStringLiteral("--channels"), QStringLiteral("2"), QStringLiteral("-")});
    player.waitForStarted();
}

enum class Desk {
    returningUser,
    seeded,
    light
};

struct Start {
    bool framed = false;
    double wallSeconds = 0;
    StartCost cost;
};

// Starts zephra, stops it at its first logged frame and reads what it spent until then.
Start startOnce(Desk desk, const QString& cacheHome) {
    QTemporaryDir home;
    const QString configHome = home.filePath(QStringLiteral("config"));
    if (desk == Desk::seeded) seedDesk(configHome.toStdString());
    if (desk == Desk::returningUser) seedReturningUser(configHome.toStdString());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome);
    if (desk == Desk::light)
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    if (desk == Desk::returningUser) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), xDisplay());
    }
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
        const auto cost = startCostOf(zephra.processId());
        start.framed = cost.has_value();
        if (cost) start.cost = *cost;
    }
    zephra.kill();
    zephra.waitForFinished();
    return start;
}

enum class Cache {
    cold,
    warm
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void execToFirstFrame(benchmark::State& state, Desk desk, Cache cache) {
    if (desk == Desk::returningUser) startDemoPlayer();
    QTemporaryDir sharedCache;
    if (cache == Cache::warm && !startOnce(desk, sharedCache.path()).framed) {
        state.SkipWithError("zephra rendered no frame within 30 s");
        return;
    }
    std::vector<double> mainThreadMs;
    std::vector<double> processMs;
    std::vector<double> mainThreadFaults;
    for (auto _ : state) {
        QTemporaryDir freshCache;
        const Start start = startOnce(desk, cache == Cache::warm ? sharedCache.path() : freshCache.path());
        state.SetIterationTime(start.wallSeconds);
        if (!start.framed) {
            state.SkipWithError("zephra rendered no frame within 30 s");
            break;
        }
        mainThreadMs.push_back(start.cost.mainThread * 1000);
        processMs.push_back(start.cost.process * 1000);
        mainThreadFaults.push_back(start.cost.mainThreadFaults);
    }
    if (mainThreadMs.empty()) return;
    state.counters["zephra_main_cpu_ms_median"] = median(mainThreadMs);
    state.counters["zephra_main_cpu_ms_best"] = *std::min_element(mainThreadMs.begin(), mainThreadMs.end());
    state.counters["zephra_process_cpu_ms_median"] = median(processMs);
    state.counters["zephra_process_cpu_ms_best"] = *std::min_element(processMs.begin(), processMs.end());
    state.counters["zephra_main_faults_median"] = median(mainThreadFaults);
    state.SetLabel("Time = wall to first frame; CPU = the bench's poller, not zephra");
}
BENCHMARK_CAPTURE(execToFirstFrame, user_cold, Desk::returningUser, Cache::cold)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(execToFirstFrame, user_warm, Desk::returningUser, Cache::warm)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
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
