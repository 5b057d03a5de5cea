// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/lenient_json.h"

#include <algorithm>

namespace sorvane::support {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    void skipSpace() {
        while (at_ < text_.size() && isSpace(text_[at_])) ++at_;
    }
    bool atEnd() const { return at_ >= text_.size(); }
    // Nothing but white space is left; like the strict parser, a NUL byte ends the document.
    bool atDocumentEnd() {
        skipSpace();
        return atEnd() || text_[at_] == '\0';
    }
    char peek() const { return atEnd() ? '\0' : text_[at_]; }
    bool take(char c) {
        skipSpace();
        if (peek() != c) return false;
        ++at_;
        return true;
    }

    // A string token starting at the current '"', quotes included; none when it is never closed.
    std::optional<std::string_view> string() {
        const std::size_t start = at_;
        ++at_;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '\\') {
                ++at_;
            } else if (c == '"') {
                return text_.substr(start, at_ - start);
            }
        }
        return std::nullopt;
    }

    // The text of one value: up to the ',' or the closing bracket (`close`) at this level, trimmed.
    // When the text ends first, the rest of it (a cut-off value, whose own parts may still be read).
    std::string_view value(char close) {
        skipSpace();
        const std::size_t start = at_;
        int depth = 0;
        while (!atEnd()) {
            const char c = text_[at_];
            if (c == '"') {
                if (!string()) break;
                continue;
            }
            if (depth == 0 && (c == ',' || c == close)) break;
            if (c == '{' || c == '[') ++depth;
            if ((c == '}' || c == ']') && depth > 0) --depth;
            ++at_;
        }
        at_ = std::min(at_, text_.size());
        std::size_t end = at_;
        while (end > start && isSpace(text_[end - 1])) --end;
        return text_.substr(start, end - start);
    }

    // The object or array starting at the current bracket, to its matching closing bracket; none when
    // the text ends first.
    std::optional<std::string_view> container() {
        const std::size_t start = at_;
        int depth = 0;
        while (!atEnd()) {
            const char c = text_[at_];
            if (c == '"') {
                if (!string()) return std::nullopt;
                continue;
            }
            ++at_;
            if (c == '{' || c == '[') ++depth;
            if ((c == '}' || c == ']') && --depth == 0) return text_.substr(start, at_ - start);
        }
        return std::nullopt;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// Reads `open` part (',' part)* `close`, calling `read` at the start of each part; `read` returns
// false when the structure around the part is broken or the text ends within it (a part cut off at
// the end is still given, as far as it goes).
template <class Part, class Read>
std::optional<LenientJson::Parts<Part>> readParts(std::string_view text, char open, char close, Read read) {
    // A UTF-8 byte-order mark is skipped, as the strict parser skips it.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    Scanner scanner(text);
    if (!scanner.take(open)) return std::nullopt;
    LenientJson::Parts<Part> result;
    if (scanner.take(close)) {
        result.wellFormed = scanner.atDocumentEnd();
        return result;
    }
    for (;;) {
        if (!read(scanner, result.parts)) {
            result.wellFormed = false;
            return result;
        }
        if (scanner.take(',')) continue;
        if (!scanner.take(close)) {
            result.wellFormed = false;
            return result;
        }
        result.wellFormed = scanner.atDocumentEnd();
        return result;
    }
}

}  // namespace

std::optional<nlohmann::json> LenientJson::parse(std::string_view text) {
    nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

std::optional<std::string_view> LenientJson::leadingContainer(std::string_view text) {
    Scanner scanner(text);
    scanner.skipSpace();
    if (scanner.peek() != '{' && scanner.peek() != '[') return std::nullopt;
    return scanner.container();
}

std::optional<LenientJson::Parts<LenientJson::Member>> LenientJson::objectMembers(std::string_view text) {
    return readParts<Member>(text, '{', '}', [](Scanner& scanner, std::vector<Member>& members) {
        scanner.skipSpace();
        if (scanner.peek() != '"') return false;
        const std::optional<std::string_view> keyText = scanner.string();
        if (!keyText || !scanner.take(':')) return false;
        Member member;
        if (std::optional<nlohmann::json> key = parse(*keyText)) member.key = key->get<std::string>();
        member.text = scanner.value('}');
        members.push_back(member);
        return !scanner.atEnd();
    });
}

std::optional<LenientJson::Parts<std::string_view>> LenientJson::arrayElements(std::string_view text) {
    return readParts<std::string_view>(text, '[', ']', [](Scanner& scanner, std::vector<std::string_view>& elements) {
        elements.push_back(scanner.value(']'));
        return !scanner.atEnd();
    });
}

}  // namespace sorvane::support
