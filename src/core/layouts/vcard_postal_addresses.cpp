// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/layouts/vcard_postal_addresses.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace sorvane {
namespace {

// Turns each ADR property of a contact card into an address. Folded lines are joined first,
// because one property may span several, and each line is then cut at its separating colon. The
// part before it gives the property name and the label, and the part after it gives the address
// fields by position. Lines without such a colon or with another name are skipped.
std::string lowerCase(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

// Content lines with folded continuations (a line break followed by a space or tab) joined.
std::vector<std::string> unfoldedLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string current;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            // Only one blank is dropped, as it marks the fold, and a further one belongs to the
            // text: "12 Main" followed by "  St" gives "12 Main St".
            current.append(line.substr(1));
        } else {
            // A line is complete only once the next one turns out not to continue it. Blank lines
            // leave current empty and are dropped.
            if (!current.empty()) lines.push_back(std::move(current));
            current = std::string(line);
        }
        start = end + 1;
    }
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

// The value split at unescaped semicolons, with \n, \, \; and \\ unescaped.
std::vector<std::string> structuredComponents(std::string_view value) {
    std::vector<std::string> components(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // For example, "a\;b;c" gives "a;b" and "c". A backslash at the very end has nothing to
        // escape and is kept.
        if (c == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            components.back().push_back(next == 'n' || next == 'N' ? '\n' : next);
        } else if (c == ';') {
            components.emplace_back();
        } else {
            components.back().push_back(c);
        }
    }
    return components;
}

// The index of the ':' that ends the property name and parameters, skipping quoted parameter values.
std::size_t valueSeparator(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == ':' && !quoted) return i;
    }
    return std::string_view::npos;
}

PostalAddress::Label labelFromParameters(std::string_view parameters) {
    const std::string lowered = lowerCase(parameters);
    auto hasType = [&](std::string_view type) {
        for (std::size_t at = lowered.find(type); at != std::string::npos; at = lowered.find(type, at + 1)) {
            // Only whole words count, so "type=homework" is neither home nor work. An equals sign
            // may stand before the word but not after it, which accepts both "type=home" and a
            // bare ";home".
            const bool startsWord = at > 0 && std::string_view(";,=\"").find(lowered[at - 1]) != std::string_view::npos;
            const std::size_t after = at + type.size();
            const bool endsWord =
                after == lowered.size() || std::string_view(";,\"").find(lowered[after]) != std::string_view::npos;
            if (startsWord && endsWord) return true;
        }
        return false;
    };
    // Home wins when both types are given.
    if (hasType("home")) return PostalAddress::Label::home;
    if (hasType("work")) return PostalAddress::Label::work;
    return PostalAddress::Label::other;
}

PostalAddress addressFrom(std::string_view parameters, std::string_view value) {
    std::vector<std::string> parts = structuredComponents(value);
    // The fixed indexes below need seven parts. A shorter value such as ";;1 Main St;Springfield"
    // fills street and city and leaves the rest empty. The first two parts, post office box and
    // extended address, are not carried over.
    parts.resize(std::max<std::size_t>(parts.size(), 7));
    PostalAddress address;
    address.label = labelFromParameters(parameters);
    address.street = parts[2];
    address.city = parts[3];
    address.region = parts[4];
    address.postalCode = parts[5];
    address.country = parts[6];
    return address;
}

}  // namespace

std::vector<PostalAddress> vcardPostalAddresses(std::string_view vcard) {
    std::vector<PostalAddress> addresses;
    for (const std::string& line : unfoldedLines(vcard)) {
        const std::size_t colon = valueSeparator(line);
        if (colon == std::string::npos) continue;
        const std::string_view head = std::string_view(line).substr(0, colon);
        // Without parameters find gives npos, and substr would throw on it later; the head's
        // length yields empty parameters instead.
        const std::size_t parametersAt = std::min(head.find(';'), head.size());
        std::string_view name = head.substr(0, parametersAt);
        // Drops a group prefix, so "item1.ADR" is read as "ADR".
        if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
        if (lowerCase(name) != "adr") continue;
        addresses.push_back(addressFrom(head.substr(parametersAt), std::string_view(line).substr(colon + 1)));
    }
    return addresses;
}

}  // namespace sorvane
