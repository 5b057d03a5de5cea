// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A location permission whose answer the test gives.
#include "core/layouts/location_permission.h"

namespace sorvane::testing {

class FakeLocationPermission final : public LocationPermission {
public:
    explicit FakeLocationPermission(Status status) : status_(status) {}

    Status status() const override { return status_; }
    void request() override { ++requestCount; }

    // The system's answer arrives.
    void answer(Status status) {
        status_ = status;
        if (onChange) onChange(status);
    }

    int requestCount = 0;

private:
    Status status_;
};

}  // namespace sorvane::testing
