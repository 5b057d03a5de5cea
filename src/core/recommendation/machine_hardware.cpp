// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/machine_hardware.h"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/support/atomic_file.h"

namespace sorvane {
namespace {

// Extracts processor, model and memory facts from Linux system files and classifies the resulting
// texts. The three queries take a FileReader, so a caller can supply file contents in place of the
// real system; a failed read becomes an empty text or nullopt. The Apple tests work on the text
// passed to them and read no file.
constexpr std::size_t systemFileLimit = 1024 * 1024;

std::string trimmed(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// The results are views into the argument, so its buffer must outlive them. A final newline adds
// no empty last line, while blank lines in between are kept.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result;
    while (!text.empty()) {
        const auto end = text.find('\n');
        result.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return result;
}

// Unlike std::isdigit this ignores the locale and handles negative char values.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

MachineHardware::FileReader MachineHardware::systemFileReader() {
    return [](const std::filesystem::path& path) { return support::AtomicFile::read(path, systemFileLimit); };
}

std::string MachineHardware::chipBrand(const FileReader& read) {
    const auto cpuinfo = read("/proc/cpuinfo");
    if (!cpuinfo) return {};
    for (const std::string_view line : lines(*cpuinfo)) {
        const auto colon = line.find(':');
        // The key is padded with a tab before the colon, hence the trim. The first match ends the
        // search, so further processors are not looked at.
        if (colon != std::string_view::npos && trimmed(line.substr(0, colon)) == "model name") {
            return trimmed(line.substr(colon + 1));
        }
    }
    return {};
}

std::string MachineHardware::modelIdentifier(const FileReader& read) {
    const auto productName = read("/sys/class/dmi/id/product_name");
    return productName ? trimmed(*productName) : std::string();
}

std::optional<std::uint64_t> MachineHardware::installedMemoryBytes(const FileReader& read) {
    const auto meminfo = read("/proc/meminfo");
    if (!meminfo) return std::nullopt;
    // "MemTotal:       16314448 kB"
    for (const std::string_view line : lines(*meminfo)) {
        if (!line.starts_with("MemTotal:")) continue;
        const std::string value = trimmed(line.substr(std::string_view("MemTotal:").size()));
        std::uint64_t kibibytes = 0;
        const auto parsed = std::from_chars(value.data(), value.data() + value.size(), kibibytes);
        // Whatever follows the digits must be exactly kB, otherwise the scale is unknown and the
        // result is nullopt. The sample line above yields 16314448 · 1024 = 16705994752 bytes.
        const std::string unit = trimmed(std::string_view(parsed.ptr, value.data() + value.size() - parsed.ptr));
        if (parsed.ec != std::errc() || parsed.ptr == value.data() || unit != "kB") return std::nullopt;
        // Checked before multiplying, because an unsigned product would wrap silently.
        if (kibibytes > UINT64_MAX / 1024) return std::nullopt;
        return kibibytes * 1024;
    }
    return std::nullopt;
}

bool MachineHardware::isAppleSilicon(const std::string& chipBrand) {
    return chipBrand.starts_with("Apple ");
}

std::optional<std::int64_t> MachineHardware::appleSiliconGeneration(const std::string& chipBrand) {
    static constexpr std::string_view marker = "Apple M";
    for (auto at = chipBrand.find(marker); at != std::string::npos; at = chipBrand.find(marker, at + 1)) {
        const char* digits = chipBrand.data() + at + marker.size();
        const char* end = chipBrand.data() + chipBrand.size();
        const char* digitsEnd = digits;
        while (digitsEnd != end && isDigit(*digitsEnd)) ++digitsEnd;
        // In "Apple Max" no digit follows the marker, so the search moves on; "Apple M2 Pro" gives
        // 2.
        if (digitsEnd == digits) continue;
        std::int64_t generation = 0;
        const auto parsed = std::from_chars(digits, digitsEnd, generation);
        // A number too large for a signed 64-bit integer ends the search with nullopt instead of
        // trying a later marker.
        if (parsed.ec != std::errc() || parsed.ptr != digitsEnd) return std::nullopt;
        return generation;
    }
    return std::nullopt;
}

const std::set<std::string>& MachineHardware::knownAirModelIdentifiers() {
    static const std::set<std::string> identifiers{"Mac14,2",  "Mac14,15", "Mac15,12",
                                                   "Mac15,13", "Mac16,12", "Mac16,13"};
    return identifiers;
}

bool MachineHardware::isMacBookAir(const std::string& modelIdentifier) {
    return modelIdentifier.starts_with("MacBookAir") || knownAirModelIdentifiers().contains(modelIdentifier);
}

}  // namespace sorvane
