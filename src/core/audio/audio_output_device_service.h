// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the live list of the system's output devices with their usable output streams, rebuilt on
// the main thread whenever the device list or the default output device changes.
#include <functional>
#include <memory>
#include <vector>

#include "core/audio/output_device_info.h"
#include "core/support/executors.h"
#include "core/support/lifetime_token.h"
#include "platform/audio_hardware.h"

namespace sorvane {

class AudioOutputDeviceService {
public:
    // Orders two device names: negative, zero or positive (the user's locale, case ignored).
    using NameComparator = std::function<int(const std::string&, const std::string&)>;

    AudioOutputDeviceService(AudioHardware& hardware, support::MainExecutor onMain, NameComparator compareNames = {});
    ~AudioOutputDeviceService();
    AudioOutputDeviceService(const AudioOutputDeviceService&) = delete;
    AudioOutputDeviceService& operator=(const AudioOutputDeviceService&) = delete;

    // Listens to the device list and the default output, then refreshes. Main thread.
    void start();
    // Rebuilds the list now. Main thread.
    void refresh();

    const std::vector<OutputDeviceInfo>& entries() const { return entries_; }
    std::function<void()> onChange;

    static std::vector<OutputDeviceStreamInfo> outputStreams(AudioHardware& hardware, AudioObjectId deviceID);
    // The current locale's case-insensitive collation.
    static NameComparator localizedCaseInsensitiveComparator();

private:
    void installListenersIfNeeded();

    AudioHardware& hardware_;
    support::MainExecutor onMain_;
    NameComparator compareNames_;
    std::vector<OutputDeviceInfo> entries_;
    bool devicesListenerInstalled_ = false;
    bool defaultOutputListenerInstalled_ = false;
    std::shared_ptr<const PropertyListener> listenerBlock_;
    support::LifetimeToken<AudioOutputDeviceService> lifetime_;  // guards hand-overs
};

}  // namespace sorvane
