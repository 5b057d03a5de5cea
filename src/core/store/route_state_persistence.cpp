// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/route_state_persistence.h"

#include "core/support/json_helpers.h"
#include "core/support/lenient_json.h"
#include "core/support/record_salvage.h"
#include "core/support/settings_registry.h"

#include <algorithm>

namespace sorvane {
namespace {

// How every encoded route record starts, for naming the routes left out.
constexpr std::string_view recordStart = "{\"id\":\"";

std::string_view textOf(const RouteStatePersistence::Bytes& data) {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

// A route left out, as far as its record could be read.
struct LostRoute {
    std::optional<std::string> bundleID;
    std::optional<std::string> displayName;
};

// The routes whose records in `text` are not among `kept` (by bundle identifier), in stored order.
std::vector<LostRoute> routesLeftOut(std::string_view text, std::vector<std::string> kept) {
    std::vector<LostRoute> lost;
    // From the start, so a record whose own start is damaged is still named.
    for (std::size_t at = 0; at != std::string_view::npos;) {
        const std::size_t next = text.find(recordStart, at + 1);
        const std::string_view record = text.substr(at, next == std::string_view::npos ? next : next - at);
        at = next;
        const std::vector<std::string> bundles = support::RecordSalvage::stringsAfter(record, "bundleID");
        const std::vector<std::string> names = support::RecordSalvage::stringsAfter(record, "displayName");
        // A record whose own start is damaged shares its piece with the one before it.
        for (std::size_t i = 0; i < std::max(bundles.size(), names.size()); ++i) {
            LostRoute route{i < bundles.size() ? std::optional(bundles[i]) : std::nullopt,
                            i < names.size() ? std::optional(names[i]) : std::nullopt};
            const auto found = route.bundleID ? std::find(kept.begin(), kept.end(), *route.bundleID) : kept.end();
            if (found != kept.end()) {
                kept.erase(found);
            } else {
                lost.push_back(std::move(route));
            }
        }
    }
    return lost;
}

// The routes of every decoding left out, once each, each named by its display name where any decoding
// could read it, else by its bundle identifier.
std::vector<std::string> namesLeftOut(const std::vector<support::RecordSalvage::Decoding>& decodings,
                                      const std::vector<AppRoute>& kept) {
    std::vector<std::string> keptBundles;
    for (const AppRoute& route : kept) keptBundles.push_back(route.bundleID);
    std::vector<LostRoute> lost;
    for (const support::RecordSalvage::Decoding& decoding : decodings) {
        for (LostRoute& route : routesLeftOut(decoding.text, keptBundles)) {
            const auto same = std::find_if(lost.begin(), lost.end(), [&](const LostRoute& other) {
                return (route.bundleID && other.bundleID == route.bundleID) ||
                       (route.displayName && other.displayName == route.displayName);
            });
            if (same == lost.end()) {
                lost.push_back(std::move(route));
                continue;
            }
            if (!same->displayName) same->displayName = route.displayName;
            if (!same->bundleID) same->bundleID = route.bundleID;
        }
    }
    std::vector<std::string> names;
    for (const LostRoute& route : lost) names.push_back(route.displayName ? *route.displayName : *route.bundleID);
    return names;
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
    if (refusedSomething && bytes) {
        // Every route record still whole, in the stored bytes and each alignment of damaged text.
        const auto decodings = support::RecordSalvage::decodingsOf(defaults_, settings::routesState.key);
        std::vector<support::RecordSalvage::Kept> kept;
        std::vector<AppRoute> found = support::RecordSalvage::salvage<AppRoute>(
            decodings, [](const support::Json& json) { return AppRoute::fromJson(json); }, kept);
        if (!state && !found.empty()) state = State{};
        if (state && found.size() > state->routes.size()) state->routes = std::move(found);
        lostRouteNames_ = namesLeftOut(decodings, state ? state->routes : std::vector<AppRoute>{});
    }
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
