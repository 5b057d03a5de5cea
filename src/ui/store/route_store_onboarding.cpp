// SPDX-License-Identifier: GPL-3.0-or-later
// The route store's part in the guided setup and the permission row.
#include "ui/store/route_store.h"

namespace sorvane {

AudioCapturePermission::Status RouteStore::probeAudioPermission() {
    const auto status = AudioCapturePermission::request(
        env_.hardware, [this](const std::string& key, const std::string& value) { defaults_.set(key, value); });
    setAudioPermissionStatus(status);
    return status;
}

}  // namespace sorvane
