#include "core/store/route_state_persistence.h"

#include "core/support/json_helpers.h"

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
    const support::Json document = support::Json::parse(data.begin(), data.end(), nullptr, false);
    if (!document.is_object()) return std::nullopt;
    const auto routes = document.find("routes");
    if (routes == document.end() || !routes->is_array()) return std::nullopt;
    State state;
    try {
        state.selectedRouteID = support::optionalUuid(document, "selectedRouteID");
    } catch (const std::exception&) {
        refusedSomething = true;
    }
    for (const support::Json& record : *routes) {
        try {
            state.routes.push_back(AppRoute::fromJson(record));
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
