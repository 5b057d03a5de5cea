#include "core/recommendation/machine_hardware.h"

#include <charconv>

#include "core/support/atomic_file.h"

namespace sorvane {
namespace {

constexpr std::size_t systemFileLimit = 1024 * 1024;

std::string trimmed(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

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
    std::string_view rest(*cpuinfo);
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const auto colon = line.find(':');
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
        if (digitsEnd == digits) continue;
        std::int64_t generation = 0;
        const auto parsed = std::from_chars(digits, digitsEnd, generation);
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
