// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one-line AI Tune status of a route, shown in the EQ editor and spoken by the AI Tune shortcut:
// what the song analysis or the taste is doing, the headphone being compensated, the model's polish
// and the tweak range, joined by " · ".
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/models/recommendation_scope.h"
#include "core/recommendation/recommendation_input.h"

namespace sorvane {

class AIStatusLine {
public:
    AIStatusLine() = delete;

    // Translates one text: `key` is its English text with %1, %2, … where `arguments` go. Arguments
    // are inserted as they are, never read as placeholders.
    using Localizer = std::function<std::string(const std::string& key, const std::vector<std::string>& arguments)>;

    static constexpr const char* separator = " · ";

    // The English texts.
    static Localizer english();

    // None while AI Tune is off (`scope` none). `polishApplied`: a model polish is in effect.
    static std::optional<std::string> make(const std::optional<RecommendationScope>& scope,
                                           const RecommendationInput& input, bool polishApplied,
                                           const Localizer& localize = english());

    // Puts arguments[n − 1] in place of each %n in one pass over `key`.
    static std::string substitute(const std::string& key, const std::vector<std::string>& arguments);
};

}  // namespace sorvane
