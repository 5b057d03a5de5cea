// SPDX-License-Identifier: GPL-3.0-or-later
// The correction-profile picker's global search over the shipped catalog, as one keystroke costs it:
// the browser's search, limited to the rows the picker shows, and those rows' texts.
#include "core/profiles/bundled_profile_catalog.h"
#include "ui/editor/correction_profile_picker_model.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

const std::filesystem::path kResources = std::filesystem::path(ZEPHRA_SOURCE_DIR) / "resources";

void pickerGlobalSearch(benchmark::State& state, const char* query) {
    const sorvane::BundledProfileCatalog catalog({kResources});
    sorvane::CorrectionProfilePickerModel picker(catalog);
    picker.loadNow();
    const QString text = QString::fromUtf8(query);
    for (auto _ : state) {
        picker.setGlobalSearch(text);
        if (picker.globalTotalMatches() == 0) state.SkipWithError("no profile matches the query");
        benchmark::DoNotOptimize(picker.globalResults().size());
        state.PauseTiming();
        picker.setGlobalSearch(QString());
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(pickerGlobalSearch, oneCharacter, "s")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pickerGlobalSearch, sixCharacters, "hd 650")->Unit(benchmark::kMillisecond);

}  // namespace
