#include "ui/editor/settings_observation.h"

#include <QMetaObject>

namespace sorvane {

void SettingsObservation::start(RouteStore* store, const std::vector<std::string>& keys, QObject* receiver,
                                std::function<void()> changed) {
    stop();
    store_ = store;
    if (!store_) return;
    const QPointer<QObject> guarded(receiver);
    for (const std::string& key : keys) {
        ids_.push_back(store_->defaults().observe(key, [guarded, changed](const std::string&) {
            if (!guarded) return;
            QMetaObject::invokeMethod(
                guarded.data(),
                [guarded, changed] {
                    if (guarded) changed();
                },
                Qt::AutoConnection);
        }));
    }
}

void SettingsObservation::stop() {
    // The settings belong to the store's owner: once the store is gone they may be gone too.
    if (store_)
        for (const auto id : ids_) store_->defaults().removeObserver(id);
    ids_.clear();
    store_.clear();
}

}  // namespace sorvane
