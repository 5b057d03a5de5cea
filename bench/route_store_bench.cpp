// SPDX-License-Identifier: GPL-3.0-or-later
// The route store's main-thread costs: one meter tick over a desk of live routes, and one save of a
// large desk. Runs inside a QCoreApplication, on the simulated audio hardware of the store tests.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <string>

#include "store/route_store_fixture.h"

namespace sorvane::testing {
namespace {

// The store tests' environment (simulated hardware, in-memory settings, hand-run delayed work).
class BenchDesk : public RouteStoreFixture {
public:
    // `routes` routes of as many playing applications; the first `live` of them switched on.
    BenchDesk(int routes, int live) {
        store = makeStore();
        for (int i = 0; i < routes; ++i) {
            const std::string bundleID = "org.example.App" + std::to_string(i);
            addApp(bundleID);
            ids.push_back(addRouteFor(*store, bundleID));
        }
        for (int i = 0; i < live; ++i) store->startAudio(ids[i], false);
        runMain();
        delayed.clear();
        // The simulated object ids start at 100; each route makes a handful.
        for (AudioObjectId id = 100; id < 100 + 64 * static_cast<AudioObjectId>(routes + 1); ++id)
            if (hw.aggregateDescription(id)) captures.push_back(id);
    }

    // One meter interval of audio through every live route, so no capture looks stalled.
    void runAudio(std::uint32_t frames) {
        for (AudioObjectId capture : captures) hw.runCaptureCycle(capture, frames);
        hw.runRenderCycle(speakers, frames);
    }

    void TestBody() override {}

    std::unique_ptr<RouteStore> store;
    std::vector<support::Uuid> ids;
    std::vector<AudioObjectId> captures;
    using RouteStoreFixture::delayed;
    using RouteStoreFixture::uptime;
};

void meterTickWithEightLiveRoutes(benchmark::State& state) {
    BenchDesk desk(8, 8);
    if (desk.store->liveEngines().size() != 8 || desk.captures.size() != 8)
        state.SkipWithError("the routes did not go live");
    for (auto _ : state) {
        state.PauseTiming();
        desk.runAudio(2000);
        desk.uptime += 1.0 / 24;
        state.ResumeTiming();
        desk.store->meterTickBody();
    }
    if (desk.store->liveEngines().size() != 8) state.SkipWithError("a route stopped during the ticks");
    desk.delayed.clear();
}
BENCHMARK(meterTickWithEightLiveRoutes)->Unit(benchmark::kMicrosecond);

void saveOfATwentyRouteDesk(benchmark::State& state) {
    BenchDesk desk(20, 0);
    double gain = 1;
    for (auto _ : state) {
        state.PauseTiming();
        gain = -gain;
        desk.store->requestBandGain(gain, 3, desk.ids[7], false);
        desk.delayed.clear();
        state.ResumeTiming();
        desk.store->flushPendingSave();
    }
}
BENCHMARK(saveOfATwentyRouteDesk)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sorvane::testing

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
