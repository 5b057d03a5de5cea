// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes as the language model's answer: a parsed answer holds exactly ten finite
// numbers and a trimmed note, and what the refiner returns for it is always within the safe limits
// (0.5 dB steps, at most 1.5 dB per band and in total, no boost of a hot band, no band over its cap).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/recommendation/on_device_model_refiner.h"

namespace {

using sorvane::OnDeviceLanguageModel;
using sorvane::OnDeviceModelRefiner;

// Sends each input to parseAnswer alone and then, as the reply of a fake model, through refine
// once per setup. A failed require aborts the process, which libFuzzer reports as a crash together
// with the input. The fake model answers at once and the fake timer never fires, so the result can
// be checked as soon as refine returns.
void require(bool condition) {
    if (!condition) std::abort();
}

// Direct comparison also works for bytes above 127, which are negative where char is signed and
// would be undefined input to std::isspace.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

void checkParse(std::string_view answer) {
    const auto parsed = OnDeviceModelRefiner::parseAnswer(answer);
    if (!parsed) return;
    require(parsed->deltas.size() == 10);
    for (double delta : parsed->deltas) require(std::isfinite(delta));
    // The empty test must come first, because front and back are undefined on an empty string.
    require(parsed->note.empty() || (!isBlank(parsed->note.front()) && !isBlank(parsed->note.back())));
}

// Upper limit for a band's gain after the delta is added, by zero-based band index.
double capDb(std::size_t band) {
    if (band == 3) return 4.0;
    if (band == 8 || band == 9) return 6.0;
    return 10.0;
}

// Engine curves within the caps the engine itself keeps, with and without a hot song.
struct Setup {
    std::vector<double> gains;
    std::optional<std::vector<double>> prominence;
    std::vector<double> deviation;
};

// In the second setup bands 0, 1 and 5 reach exactly 9 dB of prominence plus deviation and so are
// hot, while bands 4 and 8 already sit at their caps. In the third every band is hot and at the
// -12 dB floor, so neither boost nor cut is allowed and only an empty result can pass.
const std::vector<Setup>& setups() {
    static const std::vector<Setup> all = {
        {std::vector<double>(10, 0.0), std::nullopt, std::vector<double>(10, 0.0)},
        {{8, -12, 4, 3.5, 10, -1, -3, 0, 6, 5.5},
         std::vector<double>{9, 3, -2, 0, 0, 6, 1, 0, 0, 0},
         {0, 6, 0, 0, 0, 3, 0, 0, 0, 0}},
        {{-12, -12, -12, -12, -12, -12, -12, -12, -12, -12}, std::vector<double>(10, 12.0), std::vector<double>(4, -3)},
    };
    return all;
}

OnDeviceLanguageModel answering(const std::string& text) {
    OnDeviceLanguageModel model;
    model.isAvailable = [] { return true; };
    model.respond = [text](const std::string&, const std::string&, OnDeviceLanguageModel::Answer answer) {
        answer(text);
        return OnDeviceLanguageModel::Cancel([] {});
    };
    return model;
}

void checkRefinement(const std::string& answer, const Setup& setup) {
    OnDeviceModelRefiner::Context context;
    for (std::size_t i = 0; i < setup.gains.size(); ++i) {
        context.baseline.push_back({static_cast<int>(i), setup.gains[i], "S2: fuzz"});
    }
    context.prominenceDb = setup.prominence;
    context.headphoneDeviationDb = setup.deviation;
    // Drops the callback it is given, so no timeout can compete with the model's answer.
    const OnDeviceModelRefiner::Timer timer = [](double, std::function<void()>) {
        return OnDeviceLanguageModel::Cancel([] {});
    };
    int calls = 0;
    std::optional<OnDeviceModelRefiner::Refinement> result;
    OnDeviceModelRefiner::refine(
        context,
        [&](std::optional<OnDeviceModelRefiner::Refinement> r) {
            ++calls;
            result = std::move(r);
        },
        answering(answer), timer);
    // The completion must run exactly once and before refine returns, since it writes to locals of
    // this function.
    require(calls == 1);
    if (!result) return;
    require(result->deltas.size() == 10);
    double total = 0;
    bool anyNonZero = false;
    for (std::size_t i = 0; i < 10; ++i) {
        const double delta = result->deltas[i];
        // Multiples of 0.5 are exact in binary, so fmod can be compared with zero and the total
        // below gathers no rounding error.
        require(std::isfinite(delta) && std::abs(delta) <= 1.5 && std::fmod(delta, 0.5) == 0);
        require(setup.gains[i] + delta <= capDb(i) || delta <= 0);
        require(setup.gains[i] + delta >= -12.0);
        if (setup.prominence) {
            // The deviation list may be shorter than ten bands, as in the third setup; missing
            // entries count as 0.
            const double deviation = i < setup.deviation.size() ? setup.deviation[i] : 0.0;
            require(!((*setup.prominence)[i] + deviation >= 9.0 && delta > 0));
        }
        total += delta;
        anyNonZero |= delta != 0;
    }
    require(std::abs(total) <= 1.5);
    // A refinement that changes nothing must be reported as no result, not as ten zeros.
    require(anyNonZero);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string answer(reinterpret_cast<const char*>(data), size);
    checkParse(answer);
    for (const Setup& setup : setups()) checkRefinement(answer, setup);
    return 0;
}
