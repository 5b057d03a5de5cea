// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/system/settings_observation.h"

#include <QMetaObject>

#include <string>

namespace sorvane {

// Registers one observer per key and forwards each change to the receiver, keeping the observer
// ids so that stop() can remove them.
void SettingsObservation::start(support::UserDefaults& settings, const QObject* owner,
                                std::initializer_list<std::string_view> keys, QObject* receiver,
                                std::function<void()> changed) {
    stop();
    settings_ = &settings;
    owner_ = owner;
    // A cleared `owner_` alone could mean no owner or a destroyed one; this flag tells them apart.
    hasOwner_ = owner != nullptr;
    const QPointer<QObject> guarded(receiver);
    for (const std::string_view key : keys) {
        ids_.push_back(settings.observe(std::string(key), [guarded, changed](const std::string&) {
            // A call queued to a receiver that is deleted before it runs is dropped with it.
            if (guarded) QMetaObject::invokeMethod(guarded.data(), changed, Qt::AutoConnection);
        }));
    }
}

void SettingsObservation::stop() {
    // With a destroyed owner the ids are just forgotten, since `settings_` may dangle.
    if (settings_ && (owner_ || !hasOwner_))
        for (const auto id : ids_) settings_->removeObserver(id);
    ids_.clear();
    settings_ = nullptr;
    owner_.clear();
    hasOwner_ = false;
}

}  // namespace sorvane
