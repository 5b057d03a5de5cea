// SPDX-License-Identifier: GPL-3.0-or-later
// A route chain's equaliser stages in the order a block runs them, named once: every block takes
// each stage's bank, asks each whether it is bypassed, runs each as part of one cascade and resets
// each silent channel in each, so a stage added to the list takes part in every one of those steps.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <tuple>
#include <utility>

#include "core/dsp/cascade_stage.h"
#include "core/dsp/render_block_bank.h"
#include "core/dsp/render_stage.h"

namespace sorvane {

template <RenderStage... Stages>
class RenderStages final {
public:
    static constexpr std::size_t count = sizeof...(Stages);
    // What one block holds of every stage, in list order.
    using Held = std::tuple<RenderBlockBank<typename Stages::Bank>...>;
    using Cascade = std::array<CascadeStage, count>;

    explicit RenderStages(Stages&... stages) : stages_(stages...) {}

    // Control side.
    void setOnChange(const std::function<void()>& onChange) {
        std::apply([&](auto&... stage) { (stage.setOnChange(onChange), ...); }, stages_);
    }
    void rebuild(double sampleRate) {
        std::apply([&](auto&... stage) { (stage.rebuild(sampleRate), ...); }, stages_);
    }

    // Render side, in list order.
    Held beginRenderBlock() {
        return std::apply([](auto&... stage) { return Held{stage.beginRenderBlock()...}; }, stages_);
    }
    // Each stage's sections for the block; a bypassed stage gives an empty stage.
    Cascade cascade(const Held& held) const { return cascade(held, std::index_sequence_for<Stages...>{}); }
    void resetChannelState(std::int64_t channel) {
        std::apply([&](auto&... stage) { (stage.resetChannelState(channel), ...); }, stages_);
    }
    void endRenderBlock() {
        std::apply([](auto&... stage) { (stage.endRenderBlock(), ...); }, stages_);
    }

private:
    template <std::size_t... I>
    Cascade cascade(const Held& held, std::index_sequence<I...>) const {
        return {std::get<I>(stages_).renderStage(std::get<I>(held))...};
    }

    std::tuple<Stages&...> stages_;
};

}  // namespace sorvane
