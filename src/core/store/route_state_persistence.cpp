#include "core/store/route_state_persistence.h"

#include "core/support/json_helpers.h"
#include "core/support/lenient_json.h"

namespace sorvane {

RouteStatePersistence::RouteStatePersistence(support::UserDefaults& defaults)
    : defaults_(defaults), backup_(defaults, defaultsKey) {}

std::optional<RouteStatePersistence::Loaded> RouteStatePersistence::load() {
    std::optional<support::UserDefaults::Value> stored = defaults_.value(defaultsKey);
    if (!stored) return std::nullopt;
    const Bytes* bytes = std::get_if<Bytes>(&*stored);
    bool refusedSomething = false;
    std::optional<State> state = bytes ? decode(*bytes, refusedSomething) : std::nullopt;
    if (!state || refusedSomething) backup_.remember(*stored);
    if (!state) return std::nullopt;
    return Loaded{std::move(*state), *bytes};
}

std::optional<RouteStatePersistence::State> RouteStatePersistence::decode(const Bytes& data,
                                                                          bool& refusedSomething) const {
    // Member by member and route by route, so a bad byte or number costs only the record holding it.
    const auto members =
        support::LenientJson::objectMembers(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    if (!members) return std::nullopt;
    refusedSomething = !members->wellFormed;
    std::optional<std::string_view> routesText;
    std::optional<std::string_view> selectionText;
    for (const support::LenientJson::Member& member : members->parts) {
        if (member.key == "routes") routesText = member.text;
        if (member.key == "selectedRouteID") selectionText = member.text;
        if (!member.key) refusedSomething = true;
    }
    const auto routes = routesText ? support::LenientJson::arrayElements(*routesText) : std::nullopt;
    if (!routes) return std::nullopt;
    if (!routes->wellFormed) refusedSomething = true;
    State state;
    try {
        if (selectionText) {
            const std::optional<support::Json> selection = support::LenientJson::parse(*selectionText);
            if (!selection) throw support::JsonError("selectedRouteID: not JSON");
            if (!selection->is_null()) state.selectedRouteID = support::asUuid(*selection, "selectedRouteID");
        }
    } catch (const std::exception&) {
        refusedSomething = true;
    }
    for (std::string_view text : routes->parts) {
        try {
            const std::optional<support::Json> record = support::LenientJson::parse(text);
            if (!record) throw support::JsonError("route: not JSON");
            state.routes.push_back(AppRoute::fromJson(*record));
        } catch (const std::exception&) {
            refusedSomething = true;
        }
    }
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
    defaults_.set(defaultsKey, data);
    return true;
}

}  // namespace sorvane
