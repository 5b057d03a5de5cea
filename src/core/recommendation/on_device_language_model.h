// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The platform's on-device language model as the refiner uses it: whether it can be used, and one
// request per prompt that answers once and can be cancelled. Linux has no such model.
#include <functional>
#include <optional>
#include <string>

namespace sorvane {

struct OnDeviceLanguageModel {
    // Called at most once, on the main thread, with the answer text or nothing on failure.
    using Answer = std::function<void(std::optional<std::string> text)>;
    using Cancel = std::function<void()>;

    std::function<bool()> isAvailable;
    // Starts a new session with `instructions` and asks it to respond to `prompt` with the default
    // generation settings. After `Cancel` has run, `answer` is not called.
    std::function<Cancel(const std::string& instructions, const std::string& prompt, Answer answer)> respond;

    // This platform's model: never available, and a request answers nothing.
    static OnDeviceLanguageModel platformDefault();
};

}  // namespace sorvane
