// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the audio engine's per-cycle work: the ring hand-over, the analysis fold and the
// capture IO procedure with a route's render chain.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/audio/analysis_tap.h"
#include "core/audio/audio_ring_buffer.h"
#include "core/audio/process_tap_engine.h"
#include "core/dsp/route_dsp_chain.h"

namespace sorvane {
namespace {

std::vector<float> tone(std::size_t samples) {
    std::vector<float> v(samples);
    for (std::size_t i = 0; i < samples; ++i) v[i] = 0.3f * std::sin(0.01f * float(i));
    return v;
}

void BM_RingWriteRead512Stereo(benchmark::State& state) {
    AudioRingBuffer ring(2, 16384);
    auto in = tone(1024);
    std::vector<float> out(1024);
    for (auto _ : state) {
        ring.write(in.data(), 512);
        benchmark::DoNotOptimize(ring.read(out.data(), 512));
    }
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_RingWriteRead512Stereo);

// A seek's hand-over: the writer drops what it queued, queues a new block, and the reader's next
// cycle carries out the discard before it copies.
void BM_RingDiscardWriteRead512Stereo(benchmark::State& state) {
    AudioRingBuffer ring(2, 16384);
    auto in = tone(1024);
    std::vector<float> out(1024);
    for (auto _ : state) {
        ring.write(in.data(), 512);
        ring.discardQueuedFrames();
        ring.write(in.data(), 512);
        benchmark::DoNotOptimize(ring.read(out.data(), 512));
    }
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_RingDiscardWriteRead512Stereo);

void BM_AnalysisTapFold4096Stereo(benchmark::State& state) {
    AnalysisTap tap(32768);
    tap.setEnabled(true);
    auto in = tone(8192);
    std::vector<float> drain(4096);
    for (auto _ : state) {
        tap.write({in.data(), 4096, 2});
        tap.read(drain.data(), 4096);
    }
    state.SetItemsProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_AnalysisTapFold4096Stereo);

void BM_CaptureCycle512StereoWithChain(benchmark::State& state) {
    AudioRingBuffer ring(2, 16384);
    auto chain = std::make_shared<RouteDSPChain>(2, 48000.0);
    for (std::int64_t band = 0; band < 10; ++band)
        chain->customEQ().setGain(band % 2 ? 3.0 : -3.0, chain->customEQ().bands()[band].id);
    std::vector<float> scratch(2 * ProcessTapEngine::kChunkFrames);
    auto in = tone(1024);
    std::vector<float> out(1024);
    AudioBuffer buffer{2, 512 * 8, in.data()};
    AudioBufferList list{1, &buffer};
    for (auto _ : state) {
        ProcessTapEngine::copy(&list, ring, scratch.data(), chain.get(), nullptr);
        ring.read(out.data(), 512);
    }
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_CaptureCycle512StereoWithChain);

}  // namespace
}  // namespace sorvane
