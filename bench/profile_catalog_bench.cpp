// SPDX-License-Identifier: GPL-3.0-or-later
// Cold look-up of one profile through the shipped catalog's index, and the profile browser's full load.
#include "core/profiles/bundled_profile_catalog.h"
#include "core/profiles/profile_browser.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

const std::filesystem::path kResources = std::filesystem::path(ZEPHRA_SOURCE_DIR) / "resources";
// A profile late in the shipped catalog (oratory1990's measurement of the Sennheiser HD 650).
const std::string kProfileID = "498D20F0-86DB-81C4-9D9D-78767164B724";

void coldLookupThroughIndex(benchmark::State& state) {
    for (auto _ : state) {
        sorvane::BundledProfileCatalog catalog({kResources});  // fresh look-up state every iteration
        std::optional<sorvane::HeadphoneProfile> profile = catalog.profile(kProfileID);
        if (!profile) state.SkipWithError("profile not found in the shipped catalog");
        benchmark::DoNotOptimize(profile);
    }
}
BENCHMARK(coldLookupThroughIndex)->Unit(benchmark::kMillisecond);

void browserFullLoad(benchmark::State& state) {
    const sorvane::BundledProfileCatalog catalog({kResources});
    for (auto _ : state) {
        sorvane::ProfileBrowser browser(catalog);
        browser.load();
        if (browser.brands().empty()) state.SkipWithError("the shipped catalog has no brands");
        benchmark::DoNotOptimize(browser.brands().data());
    }
}
BENCHMARK(browserFullLoad)->Unit(benchmark::kMillisecond);

}  // namespace
