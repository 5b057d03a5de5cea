// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/audio_output_device_service.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "core/audio/output_device_lookup.h"

namespace sorvane {

namespace {

// Turns the hardware's device list into a sorted list of the devices that have output streams, and
// reports it when it differs from the last one. start() registers one shared listener for both the
// device list and the default output, then refreshes. A notification does no work where it
// arrives: the listener posts a guarded refresh through onMain_, and that refresh rebuilds
// entries_ and calls onChange. The executor below therefore runs its task at once, since the
// listener does its own hand-over.
void deliverInline(std::function<void()> task) {
    task();
}

}  // namespace

AudioOutputDeviceService::AudioOutputDeviceService(AudioHardware& hardware, support::MainExecutor onMain,
                                                   NameComparator compareNames)
    : hardware_(hardware),
      onMain_(std::move(onMain)),
      compareNames_(compareNames ? std::move(compareNames) : localizedCaseInsensitiveComparator()),
      lifetime_(*this) {
    // The listener holds copies of the executor and the guarded call instead of this, so it reads
    // no member of the service on the notifying thread.
    auto refreshLater = lifetime_.guard([](AudioOutputDeviceService& service) { service.refresh(); });
    listenerBlock_ = std::make_shared<const PropertyListener>(
        [post = onMain_, refreshLater](AudioObjectId, HardwareProperty) { post(refreshLater); });
}

// The token ends before the listeners go, so a notification landing between the two steps already
// meets an ended token. Removal needs the same listenerBlock_ pointer that was registered.
AudioOutputDeviceService::~AudioOutputDeviceService() {
    lifetime_.end();
    if (devicesListenerInstalled_) {
        (void)hardware_.removePropertyListener(kAudioSystemObject, HardwareProperty::devices, listenerBlock_);
    }
    if (defaultOutputListenerInstalled_) {
        (void)hardware_.removePropertyListener(kAudioSystemObject, HardwareProperty::defaultOutputDevice,
                                               listenerBlock_);
    }
}

void AudioOutputDeviceService::start() {
    installListenersIfNeeded();
    refresh();
}

// Each registration has its own flag, so calling start() again retries just the one that failed
// and never adds a listener twice.
void AudioOutputDeviceService::installListenersIfNeeded() {
    if (!devicesListenerInstalled_) {
        devicesListenerInstalled_ =
            hardware_.addPropertyListener(kAudioSystemObject, HardwareProperty::devices, deliverInline,
                                          listenerBlock_) == hardware_status::noError;
    }
    if (!defaultOutputListenerInstalled_) {
        defaultOutputListenerInstalled_ =
            hardware_.addPropertyListener(kAudioSystemObject, HardwareProperty::defaultOutputDevice, deliverInline,
                                          listenerBlock_) == hardware_status::noError;
    }
}

void AudioOutputDeviceService::refresh() {
    const auto defaultDevice = hardware_.defaultOutputDevice();
    const auto list = hardware_.deviceList();
    // A failed read says nothing about the devices: keep the last list until the next notification.
    if (list.status != hardware_status::noError) return;
    std::vector<OutputDeviceInfo> fresh;
    // A successful read without a value counts as no devices and empties the list, unlike a failed
    // read.
    for (const AudioObjectId device : list.value.value_or(std::vector<AudioObjectId>{})) {
        auto streams = outputStreams(hardware_, device);
        if (streams.empty()) continue;
        const auto uid = OutputDeviceLookup::readDeviceUID(hardware_, device);
        if (!uid) continue;
        const auto name = OutputDeviceLookup::name(hardware_, device);
        if (!name) continue;
        // If the default device could not be read, the list is still built, with no entry marked
        // as default.
        const bool isDefault = defaultDevice.ok() && *defaultDevice.value == device;
        fresh.push_back(OutputDeviceInfo{device, *uid, *name, isDefault, std::move(streams)});
    }
    // The default device comes first whatever its name: a default "Zeta" precedes "alpha" and
    // "Beta". The stable sort leaves equal names in the hardware's order.
    std::stable_sort(fresh.begin(), fresh.end(), [this](const OutputDeviceInfo& a, const OutputDeviceInfo& b) {
        if (a.isDefault != b.isDefault) return a.isDefault;
        return compareNames_(a.name, b.name) < 0;
    });
    if (fresh == entries_) return;
    // The new list is stored before the callback runs, so onChange can read it through entries().
    entries_ = std::move(fresh);
    if (onChange) onChange();
}

std::vector<OutputDeviceStreamInfo> AudioOutputDeviceService::outputStreams(AudioHardware& hardware,
                                                                            AudioObjectId deviceID) {
    return OutputDeviceLookup::outputStreams(hardware, deviceID);
}

AudioOutputDeviceService::NameComparator AudioOutputDeviceService::localizedCaseInsensitiveComparator() {
    UErrorCode status = U_ZERO_ERROR;
    // The C/POSIX locale maps to a code-point-order collation; use the root collation there instead.
    const icu::Locale& locale = icu::Locale::getDefault();
    const bool posix = std::string(locale.getVariant()) == "POSIX" || std::string(locale.getName()).empty();
    std::shared_ptr<icu::Collator> collator(
        icu::Collator::createInstance(posix ? icu::Locale::getRoot() : locale, status));
    // Without a collator, names are ordered by their bytes, which does distinguish case.
    if (U_FAILURE(status) || !collator) {
        return [](const std::string& a, const std::string& b) { return a.compare(b); };
    }
    // Secondary strength ignores case but still compares accents: "USB" equals "usb", while "cafe"
    // and "café" differ.
    collator->setStrength(icu::Collator::SECONDARY);
    // Copies of the returned function share one collator, which lives as long as the last of them.
    return [collator](const std::string& a, const std::string& b) {
        UErrorCode error = U_ZERO_ERROR;
        return static_cast<int>(
            collator->compare(icu::UnicodeString::fromUTF8(a), icu::UnicodeString::fromUTF8(b), error));
    };
}

}  // namespace sorvane
