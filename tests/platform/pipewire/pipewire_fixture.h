// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared fixture of the PipeWire layer tests: a connected layer, a main-thread queue for its
// listeners, and look-ups that wait (bounded) for the graph to show something.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "pipewire_tools/session_tools.h"
#include "platform/pipewire/pipewire_audio_hardware.h"

namespace sorvane::testing_tools {

// Stands in for the main thread: listener tasks queue up here and run in runPending().
class MainQueue {
public:
    ListenerQueue queue() {
        return [this](std::function<void()> task) {
            std::lock_guard<std::mutex> guard(mutex_);
            tasks_.push_back(std::move(task));
        };
    }

    void runPending() {
        std::deque<std::function<void()>> tasks;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            tasks.swap(tasks_);
        }
        for (auto& task : tasks) task();
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
};

// Counts notifications per (object, property), delivered through a MainQueue.
class NotificationLog {
public:
    std::shared_ptr<const PropertyListener> listener() {
        return std::make_shared<const PropertyListener>([this](AudioObjectId object, HardwareProperty property) {
            seen_.insert({object, property});
        });
    }
    bool saw(AudioObjectId object, HardwareProperty property) const { return seen_.count({object, property}) != 0; }
    void clear() { seen_.clear(); }

private:
    std::set<std::pair<AudioObjectId, HardwareProperty>> seen_;
};

class PipeWireFixture : public ::testing::Test {
protected:
    void SetUp() override {
        restoreSessionOutputs();
        hardware_ = std::make_unique<PipeWireAudioHardware>();
        ASSERT_EQ(hardware_->connectionStatus(), hardware_status::noError)
            << "No PipeWire server answered. These tests need a session: run them through "
               "scripts/run-ctest.sh, which starts one with scripts/pipewire-session.sh.";
        ASSERT_FALSE(folder_.path().empty());
    }

    // The process object whose pid is `pid`, once the layer lists it (0 when it never does).
    AudioObjectId waitForProcess(pid_t pid, std::chrono::milliseconds timeout = kHangBound) {
        return testing_tools::waitForProcess(*hardware_, pid, timeout);
    }

    AudioObjectId processWithPid(pid_t pid) { return testing_tools::processWithPid(*hardware_, pid); }

    AudioObjectId deviceWithUID(const std::string& uid) {
        auto device = hardware_->translateUIDToDevice(uid);
        return device.ok() ? *device.value : 0;
    }

    AudioObjectId waitForDevice(const std::string& uid) {
        AudioObjectId found = 0;
        waitUntil([&] { return (found = deviceWithUID(uid)) != 0; }, kHangBound);
        return found;
    }

    // Waits (bounded) until the listener log shows the notification, running queued tasks.
    bool waitForNotification(NotificationLog& log, AudioObjectId object, HardwareProperty property) {
        return waitUntil(
            [&] {
                mainQueue_.runPending();
                return log.saw(object, property);
            },
            kHangBound);
    }

    // A pw-cat playing `file` (48 kHz stereo F32) to `target` with the given properties.
    std::unique_ptr<ChildProcess> playFile(const std::string& file, const std::string& target,
                                           const std::string& properties) {
        return std::make_unique<ChildProcess>(std::vector<std::string>{"pw-cat", "--playback", "--target", target, "-P",
                                                                       properties, "--format", "f32", "--rate", "48000",
                                                                       "--channels", "2", "--latency", "1024", "-"},
                                              file);
    }

    // Player i of several playing one sine (`raw`, and `wave` its WAV copy) to `sink`, in turn
    // pw-cat (native, from a pipe, application.id `idPrefix` + i), paplay (PulseAudio protocol)
    // and pw-play (native, a file).
    std::unique_ptr<ChildProcess> playerInTurn(int i, const std::string& raw, const std::string& wave,
                                               const std::string& sink, const std::string& idPrefix) {
        switch (i % 3) {
            case 0:
                return playFile(raw, sink, "{ application.id = " + idPrefix + std::to_string(i) + " }");
            case 1:
                return std::make_unique<ChildProcess>(std::vector<std::string>{"paplay", "-d", sink, wave});
            default:
                return std::make_unique<ChildProcess>(std::vector<std::string>{"pw-play", "--target", sink, wave});
        }
    }

    // The queue outlives the layer, whose loop thread may still post to it until it is gone.
    MainQueue mainQueue_;
    TemporaryFolder folder_;
    std::unique_ptr<PipeWireAudioHardware> hardware_;
};

}  // namespace sorvane::testing_tools
