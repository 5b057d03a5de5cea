// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/route_state_persistence.h"

#include "core/support/json_helpers.h"
#include "core/support/lenient_json.h"
#include "core/support/settings_registry.h"

#include <algorithm>

namespace sorvane {
namespace {

// How every encoded route record starts; also how a headphone profile inside one starts, which is
// never taken for a route as it does not decode as one.
constexpr std::string_view recordStart = "{\"id\":\"";

std::string_view textOf(const RouteStatePersistence::Bytes& data) {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

// Every whole route record in `text`, found by where records start, for a document whose structure
// is damaged.
std::vector<AppRoute> routesByRecordStart(std::string_view text) {
    std::vector<AppRoute> routes;
    for (std::size_t at = text.find(recordStart); at != std::string_view::npos; at = text.find(recordStart, at)) {
        const std::optional<std::string_view> record = support::LenientJson::leadingContainer(text.substr(at));
        const std::optional<support::Json> json = record ? support::LenientJson::parse(*record) : std::nullopt;
        try {
            if (!json) throw support::JsonError("route: not JSON");
            routes.push_back(AppRoute::fromJson(*json));
            at += record->size();
        } catch (const std::exception&) {
            ++at;
        }
    }
    return routes;
}

// The string values of every `"<key>":` member in `text` that reads as a string.
std::vector<std::string> stringsAfter(std::string_view text, std::string_view key) {
    const std::string marker = "\"" + std::string(key) + "\":";
    std::vector<std::string> values;
    for (std::size_t at = text.find(marker); at != std::string_view::npos; at = text.find(marker, at + 1)) {
        const std::string_view rest = text.substr(at + marker.size());
        if (!rest.starts_with('"')) continue;
        std::size_t close = 1;
        while (close < rest.size() && rest[close] != '"') close += rest[close] == '\\' ? 2 : 1;
        if (close >= rest.size()) continue;
        const std::optional<support::Json> json = support::LenientJson::parse(rest.substr(0, close + 1));
        if (json && json->is_string()) values.push_back(json->get<std::string>());
    }
    return values;
}

// The names of the records in `text` that are not among `kept`: each record's display name, else its
// bundle identifier, as far as they can be read.
std::vector<std::string> namesLeftOut(std::string_view text, const std::vector<AppRoute>& kept) {
    std::vector<std::string> keptNames;
    for (const AppRoute& route : kept) keptNames.push_back(route.displayName);
    std::vector<std::string> lost;
    // From the start, so a record whose own start is damaged is still named.
    for (std::size_t at = 0; at != std::string_view::npos;) {
        const std::size_t next = text.find(recordStart, at + 1);
        const std::string_view record = text.substr(at, next == std::string_view::npos ? next : next - at);
        at = next;
        std::vector<std::string> names = stringsAfter(record, "displayName");
        if (names.empty()) names = stringsAfter(record, "bundleID");
        for (std::string& name : names) {
            const auto found = std::find(keptNames.begin(), keptNames.end(), name);
            if (found != keptNames.end()) {
                keptNames.erase(found);
            } else {
                lost.push_back(std::move(name));
            }
        }
    }
    return lost;
}

// The selection a member's text names; none (and `refused` set) when it is not a UUID or null.
std::optional<support::Uuid> selection(std::string_view text, bool& refused) {
    try {
        const std::optional<support::Json> json = support::LenientJson::parse(text);
        if (!json) throw support::JsonError("selectedRouteID: not JSON");
        if (json->is_null()) return std::nullopt;
        return support::asUuid(*json, "selectedRouteID");
    } catch (const std::exception&) {
        refused = true;
        return std::nullopt;
    }
}

// Appends each route of the array `text` that decodes; false when `text` is not an array.
bool readRouteElements(std::string_view text, std::vector<AppRoute>& routes, bool& refused) {
    const auto elements = support::LenientJson::arrayElements(text);
    if (!elements) return false;
    if (!elements->wellFormed) refused = true;
    for (std::string_view element : elements->parts) {
        try {
            const std::optional<support::Json> record = support::LenientJson::parse(element);
            if (!record) throw support::JsonError("route: not JSON");
            routes.push_back(AppRoute::fromJson(*record));
        } catch (const std::exception&) {
            refused = true;
        }
    }
    return true;
}

}  // namespace

RouteStatePersistence::RouteStatePersistence(support::UserDefaults& defaults)
    : defaults_(defaults), backup_(defaults, std::string(settings::routesState.key)) {}

std::optional<RouteStatePersistence::Loaded> RouteStatePersistence::load() {
    std::optional<support::UserDefaults::Value> stored = defaults_.value(settings::routesState.key);
    if (!stored) return std::nullopt;
    const Bytes* bytes = std::get_if<Bytes>(&*stored);
    // A value whose text in the settings file was damaged is kept as that text, not as the bytes
    // read around the damage.
    const std::optional<std::string> partlyRead = defaults_.partlyReadText(settings::routesState.key);
    bool refusedSomething = partlyRead.has_value();
    std::optional<State> state = bytes ? decode(*bytes, refusedSomething) : std::nullopt;
    if (!state || refusedSomething) backup_.remember(partlyRead ? support::UserDefaults::Value(*partlyRead) : *stored);
    if (refusedSomething && bytes)
        lostRouteNames_ = namesLeftOut(textOf(*bytes), state ? state->routes : std::vector<AppRoute>{});
    if (!state) return std::nullopt;
    return Loaded{std::move(*state), *bytes};
}

std::optional<RouteStatePersistence::State> RouteStatePersistence::decode(const Bytes& data,
                                                                          bool& refusedSomething) const {
    // Member by member and route by route, so a bad byte or number costs only the record holding it.
    const std::string_view text = textOf(data);
    State state;
    bool readRoutes = false;
    if (const auto members = support::LenientJson::objectMembers(text)) {
        if (!members->wellFormed) refusedSomething = true;
        for (const support::LenientJson::Member& member : members->parts) {
            if (!member.key) refusedSomething = true;
            if (member.key == "selectedRouteID") state.selectedRouteID = selection(member.text, refusedSomething);
            if (member.key == "routes") readRoutes = readRouteElements(member.text, state.routes, refusedSomething);
        }
    }
    if (!readRoutes) refusedSomething = true;
    if (refusedSomething) {
        std::vector<AppRoute> found = routesByRecordStart(text);
        if (found.size() > state.routes.size()) state.routes = std::move(found);
    }
    if (!readRoutes && state.routes.empty()) return std::nullopt;
    return state;
}

std::optional<RouteStatePersistence::Bytes> RouteStatePersistence::encode(const State& state) {
    support::OrderedJson document = support::OrderedJson::object();
    support::putOptionalUuid(document, "selectedRouteID", state.selectedRouteID);
    support::OrderedJson routes = support::OrderedJson::array();
    try {
        for (const AppRoute& route : state.routes) routes.push_back(route.toJson());
    } catch (const std::exception&) {
        return std::nullopt;
    }
    document["routes"] = std::move(routes);
    const std::string text = document.dump();
    return Bytes(text.begin(), text.end());
}

bool RouteStatePersistence::write(const Bytes& data) {
    if (!backup_.copyBeforeOverwrite()) return false;
    settings::routesState.write(defaults_, data);
    return true;
}

}  // namespace sorvane
