#pragma once
// How many songs the song memory keeps on this machine: three tiers chosen from the processor
// brand and the model identifier.
#include <string>

namespace sorvane {

class SongMemoryCapacity {
public:
    static constexpr int capable = 1000;
    static constexpr int recentAir = 700;
    static constexpr int entry = 400;

    static int resolved(const std::string& chipBrand, const std::string& modelIdentifier);
};

}  // namespace sorvane
