// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's answer to whether this application may know the machine's location.
#include <functional>

namespace sorvane {

class LocationPermission {
public:
    enum class Status {
        notDetermined,
        authorized,
        denied,
        // No location service answers at all.
        unavailable
    };

    virtual ~LocationPermission() = default;

    // Called on the main thread whenever status() changes.
    std::function<void(Status)> onChange;

    virtual Status status() const = 0;
    // Asks the system once; the answer arrives through onChange.
    virtual void request() = 0;
};

}  // namespace sorvane
