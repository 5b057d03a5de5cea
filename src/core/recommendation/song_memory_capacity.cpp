#include "core/recommendation/song_memory_capacity.h"

#include "core/recommendation/machine_hardware.h"

namespace sorvane {

int SongMemoryCapacity::resolved(const std::string& chipBrand, const std::string& modelIdentifier) {
    if (!MachineHardware::isAppleSilicon(chipBrand)) return entry;
    if (!MachineHardware::isMacBookAir(modelIdentifier)) return capable;
    const auto generation = MachineHardware::appleSiliconGeneration(chipBrand);
    return generation && *generation >= 3 ? recentAir : entry;
}

}  // namespace sorvane
