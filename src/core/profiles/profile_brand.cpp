// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/profiles/profile_brand.h"

#include "core/profiles/catalog_text.h"
#include "core/profiles/profile_brand_group.h"
#include "core/support/unicode_text.h"

#include <unordered_map>
#include <vector>

namespace sorvane::profile_brand {
namespace {

// Lower-case first word of a model name → the brand's display name.
const std::unordered_map<std::string, std::string>& canonical() {
    // Built once, on the first call. Keys have to be lower case, because brand() looks up the
    // lower-cased first word and the map compares exactly.
    static const std::unordered_map<std::string, std::string> table = {{"64", "64 Audio"},
                                                                       {"jh", "JH Audio"},
                                                                       {"tin", "Tin HiFi"},
                                                                       {"kiwi", "Kiwi Ears"},
                                                                       {"see", "See Audio"},
                                                                       {"fir", "FIR Audio"},
                                                                       {"thie", "ThieAudio"},
                                                                       {"campfire", "Campfire Audio"},
                                                                       {"fat", "FatFreq"},
                                                                       {"unique", "Unique Melody"},
                                                                       {"dita", "DITA"},
                                                                       {"vision", "Vision Ears"},
                                                                       {"empire", "Empire Ears"},
                                                                       {"noble", "Noble Audio"},
                                                                       {"clear", "Clear Tune Monitors"},
                                                                       {"ultimate", "Ultimate Ears"},
                                                                       {"audio", "Audio-Technica"},
                                                                       {"beyer", "Beyerdynamic"},
                                                                       {"hifi", "HiFiMan"},
                                                                       {"hifiman", "HiFiMan"},
                                                                       {"final", "Final Audio"},
                                                                       {"soft", "Soft Ears"},
                                                                       {"tangzu", "TangZu"},
                                                                       {"letshuoer", "LETSHUOER"},
                                                                       {"shuoer", "LETSHUOER"},
                                                                       {"dunu", "DUNU"},
                                                                       {"bqeyz", "BQEYZ"},
                                                                       {"qdc", "qdc"}};
    return table;
}

// Pieces of the text between U+0020 spaces, empty pieces dropped.
std::vector<std::string_view> spaceSeparatedPieces(std::string_view text) {
    // The pieces are views into the caller's text and must not outlive it. For "a  b" the scan
    // takes "a", finds an empty piece between the two spaces and drops it, then takes "b".
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        // After the last piece this steps one past the size, which is what ends the loop.
        start = end + 1;
    }
    return pieces;
}

// Empty text gives an empty string, so callers can join or measure the result without a check.
std::string firstGrapheme(std::string_view text) {
    std::vector<std::string> characters = catalog_text::graphemes(text);
    return characters.empty() ? std::string() : characters.front();
}

}  // namespace

// Takes the first word and chooses between three results: the table's display name for its
// lower-case form, the word unchanged when lower-casing alters it, or the word with its first
// character raised. With no table entry, "acme one" gives "Acme" while "aCme one" keeps "aCme".
std::string brand(std::string_view modelName) {
    const std::string trimmed = support::trimmedHorizontalWhitespace(modelName);
    // The pieces point into `trimmed`, which therefore has to be a named local and not a
    // temporary.
    const std::vector<std::string_view> pieces = spaceSeparatedPieces(trimmed);
    // Guards the front() call below, which is undefined on an empty vector.
    if (pieces.empty()) return trimmed;
    const std::string word(pieces.front());
    const std::string lower = support::lowerCased(word);
    if (auto found = canonical().find(lower); found != canonical().end()) return found->second;
    if (lower != word) return word;
    const std::string first = firstGrapheme(word);
    // The size is in bytes, so a first character of several bytes is replaced whole and not cut in
    // the middle.
    return support::upperCased(first) + word.substr(first.size());
}

// Two or more words give the first character of each of the first two, whatever it is, so "Acme &
// Co" becomes "A&". A single word gives its first two letters or digits, so "x-7b" becomes "X7";
// with fewer than two the result is shorter, down to empty.
std::string monogram(std::string_view brandName) {
    const std::vector<std::string_view> pieces = spaceSeparatedPieces(brandName);
    if (pieces.size() >= 2) return support::upperCased(firstGrapheme(pieces[0]) + firstGrapheme(pieces[1]));
    std::string letters;
    int taken = 0;
    for (const std::string& character : catalog_text::graphemes(brandName)) {
        if (taken == 2) break;
        if (!catalog_text::isLetterOrNumber(character)) continue;
        letters += character;
        ++taken;
    }
    return support::upperCased(letters);
}

std::int64_t popularRank(std::string_view brandName) {
    for (size_t position = 0; position < popularBrands.size(); ++position) {
        if (catalog_text::equalsIgnoringCase(popularBrands[position], brandName)) {
            return static_cast<std::int64_t>(position);
        }
    }
    // The sentinel is the largest 64-bit value, so it compares greater than each real position in
    // an ascending order by rank.
    return ProfileBrandGroup::notPopularRank;
}

// Real ranks are array positions from 0 to 25, so none can be mistaken for the sentinel.
bool isPopular(std::string_view brandName) {
    return popularRank(brandName) != ProfileBrandGroup::notPopularRank;
}

}  // namespace sorvane::profile_brand
