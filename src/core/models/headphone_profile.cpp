// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/headphone_profile.h"

#include "core/support/json_helpers.h"
#include "core/support/unicode_text.h"

namespace sorvane {

// Builds a headphone correction profile and converts it to and from JSON. fromJson passes each
// decoded value straight to this constructor, which cleans the texts to valid UTF-8 and checks the
// preamp. The filters are converted by ParametricFilterSpec, and the profile type by the rawValue
// and fromRawValue pair at the end, whose two texts must stay the same in both directions.
HeadphoneProfile::HeadphoneProfile(std::string id, std::string modelName, std::string sourceProject,
                                   std::optional<std::string> measurementProvider, ProfileType type, double preampDb,
                                   std::vector<ParametricFilterSpec> filters, std::optional<std::string> sourceURL,
                                   std::optional<support::Date> downloadTimestamp,
                                   std::optional<HeadphoneWearStyle> wearStyle, bool isFeatured)
    : id(support::validUtf8(id)),
      modelName(support::validUtf8(modelName)),
      sourceProject(support::validUtf8(sourceProject)),
      measurementProvider(support::optionalValidUtf8(measurementProvider)),
      type(type),
      preampDb(support::requireFinite(preampDb, "preampDb")),
      filters(std::move(filters)),
      sourceURL(support::optionalValidUtf8(sourceURL)),
      downloadTimestamp(downloadTimestamp),
      wearStyle(wearStyle),
      isFeatured(isFeatured) {}

HeadphoneProfile HeadphoneProfile::fromJson(const nlohmann::json& json) {
    support::requireObject(json, "profile");
    // The values are matched to the constructor by position, and several neighbours are strings,
    // so a swapped pair would compile. The order of evaluation is not fixed, so with several bad
    // keys any of them may be the one reported.
    return HeadphoneProfile(
        support::requireString(json, "id"), support::requireString(json, "modelName"),
        support::requireString(json, "sourceProject"), support::optionalString(json, "measurementProvider"),
        support::requireRawValue<ProfileType>(json, "type"), support::requireDouble(json, "preampDb"),
        ParametricFilterSpec::arrayFromJson(support::requireKey(json, "filters")),
        support::optionalString(json, "sourceURL"), support::optionalDate(json, "downloadTimestamp"),
        support::optionalRawValue<HeadphoneWearStyle>(json, "wearStyle"), support::requireBool(json, "isFeatured"));
}

nlohmann::ordered_json HeadphoneProfile::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = id;
    json["modelName"] = modelName;
    json["sourceProject"] = sourceProject;
    support::putOptionalString(json, "measurementProvider", measurementProvider);
    json["type"] = std::string(rawValue(type));
    support::putDouble(json, "preampDb", preampDb);
    // Written even when the list is empty, because fromJson requires the "filters" key. This
    // differs from EQPreset, which leaves an empty filter list out.
    json["filters"] = ParametricFilterSpec::arrayToJson(filters);
    support::putOptionalString(json, "sourceURL", sourceURL);
    support::putOptionalDate(json, "downloadTimestamp", downloadTimestamp);
    // A profile without a wear style gets no key at all, and fromJson turns the absent key back
    // into no value.
    if (wearStyle) json["wearStyle"] = std::string(rawValue(*wearStyle));
    json["isFeatured"] = isFeatured;
    return json;
}

// Every value other than fixedBand gives "parametric", so a third type would be stored under that
// name until it gets its own branch here and in fromRawValue.
std::string_view rawValue(HeadphoneProfile::ProfileType type) {
    return type == HeadphoneProfile::ProfileType::fixedBand ? "fixedBand" : "parametric";
}

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<HeadphoneProfile::ProfileType> fromRawValue<HeadphoneProfile::ProfileType>(std::string_view text) {
    // The comparison is exact and case-sensitive: "parametric" is recognised, "Parametric" gives
    // no value.
    if (text == "fixedBand") return HeadphoneProfile::ProfileType::fixedBand;
    if (text == "parametric") return HeadphoneProfile::ProfileType::parametric;
    return std::nullopt;
}
}  // namespace sorvane::support
