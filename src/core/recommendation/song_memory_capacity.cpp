// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/song_memory_capacity.h"

#include "core/recommendation/machine_hardware.h"

namespace sorvane {

// Picks the song limit along one of two paths, with forMachine choosing between them. An Apple
// silicon brand is judged by model: anything but a MacBook Air gets the top tier, an Air gets the
// middle one from generation 3 on, and an older or unrecognised generation gets the lowest. Other
// machines are judged by installed memory.
int SongMemoryCapacity::resolved(const std::string& chipBrand, const std::string& modelIdentifier) {
    if (!MachineHardware::isAppleSilicon(chipBrand)) return entry;
    if (!MachineHardware::isMacBookAir(modelIdentifier)) return capable;
    const auto generation = MachineHardware::appleSiliconGeneration(chipBrand);
    return generation && *generation >= 3 ? recentAir : entry;
}

int SongMemoryCapacity::forInstalledMemory(std::optional<std::uint64_t> bytes) {
    if (!bytes) return entry;
    if (*bytes >= capableMemoryBytes) return capable;
    if (*bytes >= recentAirMemoryBytes) return recentAir;
    return entry;
}

int SongMemoryCapacity::forMachine(const std::string& chipBrand, const std::string& modelIdentifier,
                                   std::optional<std::uint64_t> installedMemoryBytes) {
    if (MachineHardware::isAppleSilicon(chipBrand)) return resolved(chipBrand, modelIdentifier);
    return forInstalledMemory(installedMemoryBytes);
}

}  // namespace sorvane
