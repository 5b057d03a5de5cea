// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the running machine reports about its processor and model, and the tests on those texts
// that size the song memory.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace sorvane {

class MachineHardware {
public:
    // Reads a whole system file; nullopt when it cannot be read.
    using FileReader = std::function<std::optional<std::string>(const std::filesystem::path&)>;

    static FileReader systemFileReader();

    // The "model name" of the first processor in /proc/cpuinfo, or the empty text.
    static std::string chipBrand(const FileReader& read = systemFileReader());

    // The machine's product name from /sys/class/dmi/id/product_name, or the empty text.
    static std::string modelIdentifier(const FileReader& read = systemFileReader());

    // The installed memory in bytes, from "MemTotal" in /proc/meminfo; none when it cannot be read.
    static std::optional<std::uint64_t> installedMemoryBytes(const FileReader& read = systemFileReader());

    // True when the brand begins with "Apple " (space included, case-sensitive).
    static bool isAppleSilicon(const std::string& chipBrand);

    // The number written directly after the first "Apple M" that is followed by a digit.
    static std::optional<std::int64_t> appleSiliconGeneration(const std::string& chipBrand);

    // Laptop models of the light family whose identifier does not say so.
    static const std::set<std::string>& knownAirModelIdentifiers();

    static bool isMacBookAir(const std::string& modelIdentifier);
};

}  // namespace sorvane
