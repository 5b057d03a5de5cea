// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes as JSON to every record decoder and re-encodes whatever decodes: nothing may
// crash, no exception but JsonError may leave a decoder, and a decoded record must re-encode and
// decode to an equal record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "core/models/app_route.h"
#include "core/models/eq_band_state.h"
#include "core/models/eq_preset.h"
#include "core/models/headphone_profile.h"
#include "core/models/listening_genre_history.h"
#include "core/models/parametric_filter.h"
#include "core/support/json_error.h"

namespace {

template <class Record>
void decodeAndReencode(const nlohmann::json& json) {
    try {
        Record record = Record::fromJson(json);
        nlohmann::json reencoded = nlohmann::json::parse(record.toJson().dump());
        Record again = Record::fromJson(reencoded);
        if (!(again.toJson() == record.toJson())) std::abort();
    } catch (const sorvane::support::JsonError&) {}
}

void decodeEverything(const nlohmann::json& json) {
    decodeAndReencode<sorvane::EQBandState>(json);
    decodeAndReencode<sorvane::ParametricFilterSpec>(json);
    decodeAndReencode<sorvane::HeadphoneProfile>(json);
    decodeAndReencode<sorvane::EQPreset>(json);
    decodeAndReencode<sorvane::AppRoute>(json);
    decodeAndReencode<sorvane::ListeningGenreHistory>(json);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return 0;
    decodeEverything(json);
    // Stored documents hold records inside arrays and objects: decode each element too.
    if (json.is_array() || json.is_object()) {
        for (const auto& element : json) decodeEverything(element);
    }
    return 0;
}
