// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How many songs the song memory keeps on this machine: three tiers chosen from the processor
// brand and the model identifier, or, on machines whose brand says nothing about the tier (every
// PC), from the installed memory.
#include <cstdint>
#include <optional>
#include <string>

namespace sorvane {

class SongMemoryCapacity {
public:
    static constexpr int capable = 1000;
    static constexpr int recentAir = 700;
    static constexpr int entry = 400;

    // The tier from the processor brand and the model identifier of a machine with such a brand.
    static int resolved(const std::string& chipBrand, const std::string& modelIdentifier);

    // The tier from the installed memory ("MemTotal", which falls a few hundred MiB short of the
    // memory fitted, so each threshold sits below the nominal size it stands for):
    //
    //   installed memory         tier
    //   14 GiB or more           capable    (machines sold with 16 GB or more)
    //   7 GiB up to 14 GiB       recentAir  (8 GB machines)
    //   less, or unknown         entry
    static int forInstalledMemory(std::optional<std::uint64_t> bytes);

    // This machine's tier: by brand and model when the brand begins with "Apple ", otherwise by
    // installed memory.
    static int forMachine(const std::string& chipBrand, const std::string& modelIdentifier,
                          std::optional<std::uint64_t> installedMemoryBytes);

    static constexpr std::uint64_t capableMemoryBytes = 14ull << 30;
    static constexpr std::uint64_t recentAirMemoryBytes = 7ull << 30;
};

}  // namespace sorvane
