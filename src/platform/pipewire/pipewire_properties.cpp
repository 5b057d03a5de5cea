#include "platform/pipewire/pipewire_properties.h"

#include <cerrno>
#include <cstdlib>

namespace sorvane::pipewire_properties {

std::optional<std::string> lookup(const Properties& props, const char* key) {
    auto it = props.find(key);
    if (it == props.end() || it->second.empty()) return std::nullopt;
    return it->second;
}

std::optional<std::int64_t> parseInteger(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text->c_str(), &end, 10);
    if (errno != 0 || end == text->c_str() || *end != '\0') return std::nullopt;
    return value;
}

}  // namespace sorvane::pipewire_properties
