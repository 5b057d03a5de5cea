// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/layouts/layout_store.h"

#include <algorithm>

#include "core/support/json_error.h"
#include "core/support/settings_registry.h"

namespace sorvane {

// Holds the desk layouts in memory and writes the whole list back on each save or remove. Both
// edit a copy and hand it to assign, which swaps it in and calls the observers, and then persist,
// so observers run before the new list is written. The clock is read once per load, so all layouts
// that need that time share it.
LayoutStore::LayoutStore(support::UserDefaults& defaults, Clock clock)
    : stored_(defaults, std::string(settings::savedLayouts.key)) {
    const support::Date loadedAt = clock();
    layouts_ =
        stored_.load<DeskLayout>([&](const nlohmann::json& json) { return DeskLayout::fromJson(json, loadedAt); });
}

std::optional<DeskLayout> LayoutStore::layout(const support::Uuid& id) const {
    auto found = std::find_if(layouts_.begin(), layouts_.end(), [&](const DeskLayout& l) { return l.id == id; });
    if (found == layouts_.end()) return std::nullopt;
    return *found;
}

void LayoutStore::save(const DeskLayout& layout) {
    std::vector<DeskLayout> updated = layouts_;
    auto same = std::find_if(updated.begin(), updated.end(), [&](const DeskLayout& l) { return l.id == layout.id; });
    if (same != updated.end()) {
        *same = layout;
    } else {
        updated.push_back(layout);
    }
    std::stable_sort(updated.begin(), updated.end(),
                     [](const DeskLayout& a, const DeskLayout& b) { return a.createdAt > b.createdAt; });
    assign(std::move(updated));
    persist();
}

void LayoutStore::remove(const support::Uuid& id) {
    remove(std::vector<support::Uuid>{id});
}

void LayoutStore::remove(const std::vector<support::Uuid>& ids) {
    std::vector<DeskLayout> updated = layouts_;
    std::erase_if(updated, [&](const DeskLayout& l) { return std::find(ids.begin(), ids.end(), l.id) != ids.end(); });
    assign(std::move(updated));
    persist();
}

LayoutStore::ObserverId LayoutStore::observe(std::function<void()> callback) {
    // Ids count up and are not reused after a removal, so an old id cannot remove a later
    // observer.
    const ObserverId id = nextObserverId_++;
    observers_.emplace(id, std::move(callback));
    return id;
}

void LayoutStore::removeObserver(ObserverId id) {
    observers_.erase(id);
}

void LayoutStore::assign(std::vector<DeskLayout> layouts) {
    if (layouts == layouts_) return;
    layouts_ = std::move(layouts);
    // Looping over a copy lets a callback add or remove observers. One removed during the round is
    // still called in it, and one added waits for the next change.
    const auto observers = observers_;
    for (const auto& [id, callback] : observers) callback();
}

void LayoutStore::persist() {
    // Writes the member, so if an observer saved again during assign, the outer call also stores
    // the newest list.
    stored_.writeRecords(layouts_);
}

}  // namespace sorvane
