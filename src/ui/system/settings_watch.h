// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings a view model shows, named once as their declarations: the model reads them through
// the watch and is called back whenever one changes, whoever wrote it. Reading a setting the watch
// does not name does not compile, so what a model shows and what it follows cannot drift apart.
#include <QObject>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/support/setting.h"
#include "ui/system/settings_observation.h"

namespace sorvane {

template <const auto&... Watched>
class SettingsWatch final {
public:
    // Whether the watch names `Declaration`.
    template <const auto& Declaration>
    static constexpr bool watches = ((static_cast<const void*>(&Declaration) == static_cast<const void*>(&Watched)) ||
                                     ...);

    // Watches the settings in `settings`, reached through `owner` (see SettingsObservation), and
    // calls `changed` on `receiver`'s thread; replaces an earlier start.
    void start(support::UserDefaults& settings, const QObject* owner, QObject* receiver,
               std::function<void()> changed) {
        observation_.start(settings, owner, {Watched.key...}, receiver, std::move(changed));
    }
    void stop() { observation_.stop(); }

    // The setting's value; before a start, or once the settings are gone, what a missing value
    // reads as (a Setting's default, an OptionalSetting's none).
    template <const auto& Declaration>
    requires watches<Declaration>
    auto read() const {
        using Value = decltype(Declaration.read(std::declval<const support::UserDefaults&>()));
        const support::UserDefaults* settings = observation_.settings();
        if (settings) return Declaration.read(*settings);
        if constexpr (std::is_same_v<Value, typename std::remove_cvref_t<decltype(Declaration)>::Value>)
            return Value(Declaration.fallback);
        else
            return Value{};
    }

    // The value stored for the setting, none when nothing of its type is stored.
    template <const auto& Declaration>
    requires watches<Declaration> std::optional<typename std::remove_cvref_t<decltype(Declaration)>::Value> stored()
    const {
        const support::UserDefaults* settings = observation_.settings();
        if (!settings) return std::nullopt;
        return settings->get<typename std::remove_cvref_t<decltype(Declaration)>::Value>(Declaration.key);
    }

    // Stores a value of any setting; does nothing before a start or once the settings are gone.
    template <const auto& Declaration, class Value>
    void write(Value value) {
        if (support::UserDefaults* settings = observation_.settings()) Declaration.write(*settings, std::move(value));
    }

private:
    SettingsObservation observation_;
};

}  // namespace sorvane
