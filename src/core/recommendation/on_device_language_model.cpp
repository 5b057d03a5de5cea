// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/on_device_language_model.h"

namespace sorvane {

// Builds a model that reports itself unavailable and answers each request with nothing before
// respond returns, handing back a cancel that does nothing.
OnDeviceLanguageModel OnDeviceLanguageModel::platformDefault() {
    OnDeviceLanguageModel model;
    model.isAvailable = [] { return false; };
    model.respond = [](const std::string&, const std::string&, Answer answer) -> Cancel {
        answer(std::nullopt);
        return [] {};
    };
    return model;
}

}  // namespace sorvane
