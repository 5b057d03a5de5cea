// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/song_memory_capacity.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>

#include "core/recommendation/machine_hardware.h"

namespace sorvane {
namespace {

// Checks how a machine's capacity tier of 400, 700 or 1000 follows from its chip brand, model
// identifier and installed memory, and how those three facts are read from system files. The tier
// tables feed plain values to SongMemoryCapacity. The reading tests give MachineHardware a
// FileReader that returns prepared text, so results do not depend on the machine running them.
TEST(SongMemoryCapacity, ChoosesTheTierFromBrandAndModel) {
    struct Case {
        const char* brand;
        const char* model;
        int capacity;
    };
    // With an "Apple " brand the model decides first whether the generation counts. Mac14,7 gives
    // 1000 even with M1, while on a light laptop generation 3 or higher gives 700 and a lower,
    // absent or unreadable one gives 400.
    const Case cases[] = {
        {"", "", 400},
        {"Intel(R) Core(TM) i7-9750H CPU @ 2.60GHz", "Mac15,12", 400},
        {"AppleM3", "MacBookAir10,1", 400},  // "Apple " needs its space
        {"apple M3", "MacBookAir10,1", 400},
        {"Apple M1", "Mac14,7", 1000},
        {"Apple processor", "", 1000},  // not a light laptop: the generation plays no part
        {"Apple M3", "Mac15,12", 700},
        {"Apple M4 Pro", "MacBookAir99,1", 700},
        {"Apple M10", "Mac16,13", 700},  // two digits are read whole
        {"Apple M2", "Mac14,2", 400},
        {"Apple M1", "MacBookAir10,1", 400},
        {"Apple chip", "Mac14,15", 400},  // no generation on a light laptop
        {"Apple M3", "Mac14,21", 1000},   // listed identifiers match exactly
        {"Apple M3", "mac15,12", 1000},
        {"Apple M99999999999999999999", "Mac15,13", 400},  // too long to read
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SongMemoryCapacity::resolved(c.brand, c.model), c.capacity) << c.brand << " / " << c.model;
    }
}

TEST(SongMemoryCapacity, MapsInstalledMemoryOntoTheTiersWhenTheBrandSaysNothing) {
    // The unsigned 64-bit literal matters because 64 * GiB is 2 to the power of 36, which does not
    // fit in 32 bits.
    constexpr std::uint64_t GiB = 1ull << 30;
    struct Case {
        const char* brand;
        std::optional<std::uint64_t> memory;
        int capacity;
    };
    // Both lower bounds are inclusive: 14 GiB gives 1000 and one byte less gives 700, 7 GiB gives
    // 700 and one byte less gives 400. They lie below 16 and 8 GiB because MemTotal leaves out
    // memory the kernel reserves.
    const Case cases[] = {
        {"AMD Ryzen 7 7840U", 64 * GiB, 1000},
        {"AMD Ryzen 7 7840U", 15 * GiB + 512 * (GiB / 1024), 1000},  // MemTotal of a 16 GB machine
        {"AMD Ryzen 7 7840U", 14 * GiB, 1000},
        {"AMD Ryzen 7 7840U", 14 * GiB - 1, 700},
        {"Intel(R) Core(TM) i5", 7 * GiB + 700 * (GiB / 1024), 700},  // an 8 GB machine
        {"Intel(R) Core(TM) i5", 7 * GiB, 700},
        {"Intel(R) Core(TM) i5", 7 * GiB - 1, 400},
        {"", 3 * GiB, 400},
        {"", std::nullopt, 400},
        {"Apple M1", 64 * GiB, 400},  // a light laptop keeps its tier whatever its memory
    };
    for (const auto& c : cases) {
        // The model is a light laptop in every row, yet it only counts together with an Apple
        // brand; the other rows are decided by memory alone.
        EXPECT_EQ(SongMemoryCapacity::forMachine(c.brand, "MacBookAir10,1", c.memory), c.capacity)
            << c.brand << " / " << c.memory.value_or(0);
    }
}

TEST(SongMemoryCapacity, ReadsInstalledMemoryFromMeminfo) {
    struct Case {
        std::optional<std::string> meminfo;
        std::optional<std::uint64_t> bytes;
    };
    // The MemTotal line may come anywhere and may lack a final newline. Its number must be
    // followed by kB and is multiplied by 1024; twenty nines exceed 64 bits, so that row gives no
    // value instead of a wrapped one.
    const Case cases[] = {
        {"MemTotal:       16314448 kB\nMemFree:         1000 kB\n", 16314448ull * 1024},
        {"MemFree:         1000 kB\nMemTotal: 2048 kB", 2048ull * 1024},
        {"MemTotal:       lots kB\n", std::nullopt},
        {"MemTotal:       2048 MB\n", std::nullopt},
        {"MemTotal:       99999999999999999999 kB\n", std::nullopt},
        {"MemFree:         1000 kB\n", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // Only one path is answered, so reading the total from anywhere else would fail the first
        // two rows.
        const MachineHardware::FileReader read = [&](const std::filesystem::path& path) -> std::optional<std::string> {
            return path == "/proc/meminfo" ? c.meminfo : std::nullopt;
        };
        EXPECT_EQ(MachineHardware::installedMemoryBytes(read), c.bytes) << c.meminfo.value_or("(unreadable)");
    }
}

TEST(SongMemoryCapacity, ReadsTheGenerationAfterTheFirstMarkerWithDigits) {
    EXPECT_EQ(MachineHardware::appleSiliconGeneration("Apple M3 Max"), 3);
    // The first marker is followed by x and is passed over; the second is read up to the first
    // non-digit, giving 12.
    EXPECT_EQ(MachineHardware::appleSiliconGeneration("Apple Mx then Apple M12x"), 12);
    EXPECT_EQ(MachineHardware::appleSiliconGeneration("Apple Silicon"), std::nullopt);
}

TEST(SongMemoryCapacity, ReadsBrandAndModelFromTheSystemFiles) {
    // Two processors with different names show that the first "model name" line wins. The blanks
    // after the brand and the newline after the model must be trimmed, or the brand and model
    // comparisons would fail.
    const std::map<std::string, std::string> files{
        {"/proc/cpuinfo", "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Apple M3  \nflags\t: fpu\n\n"
                          "processor\t: 1\nmodel name\t: Other\n"},
        {"/sys/class/dmi/id/product_name", "Mac15,12\n"},
    };
    const MachineHardware::FileReader present = [&](const std::filesystem::path& path) -> std::optional<std::string> {
        auto found = files.find(path.string());
        if (found == files.end()) return std::nullopt;
        return found->second;
    };
    const MachineHardware::FileReader missing = [](const std::filesystem::path&) -> std::optional<std::string> {
        return std::nullopt;
    };
    EXPECT_EQ(MachineHardware::chipBrand(present), "Apple M3");
    EXPECT_EQ(MachineHardware::modelIdentifier(present), "Mac15,12");
    // An unreadable file gives an empty string, not an error, so callers need no separate case for
    // it.
    EXPECT_EQ(MachineHardware::chipBrand(missing), "");
    EXPECT_EQ(MachineHardware::modelIdentifier(missing), "");
    const MachineHardware::FileReader noModelName = [](const std::filesystem::path&) -> std::optional<std::string> {
        return std::string("processor\t: 0\nHardware\t: BCM2835\n");
    };
    EXPECT_EQ(MachineHardware::chipBrand(noModelName), "");
}

}  // namespace
}  // namespace sorvane
