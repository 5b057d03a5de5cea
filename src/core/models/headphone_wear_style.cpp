// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/headphone_wear_style.h"

#include "core/support/translatable_text.h"

namespace sorvane {

// Turns a wear style into its stored text or its English label, and stored text back into a style.
// The stored texts are part of the file format and hyphenated, unlike the case names, so renaming
// a case must not change them.
std::string_view rawValue(HeadphoneWearStyle style) {
    switch (style) {
        case HeadphoneWearStyle::inEar:
            return "in-ear";
        case HeadphoneWearStyle::overEar:
            return "over-ear";
        case HeadphoneWearStyle::onEar:
            return "on-ear";
        case HeadphoneWearStyle::earbud:
            return "earbud";
    }
    // Reached only by a value outside the four cases. With no default branch, a compiler can warn
    // when a new style lacks a case.
    return "in-ear";
}

std::string_view displayLabel(HeadphoneWearStyle style) {
    switch (style) {
        case HeadphoneWearStyle::inEar:
            return QT_TRANSLATE_NOOP("HeadphoneWearStyle", "IEM");
        case HeadphoneWearStyle::overEar:
            return QT_TRANSLATE_NOOP("HeadphoneWearStyle", "Over-ear");
        case HeadphoneWearStyle::onEar:
            return QT_TRANSLATE_NOOP("HeadphoneWearStyle", "On-ear");
        case HeadphoneWearStyle::earbud:
            return QT_TRANSLATE_NOOP("HeadphoneWearStyle", "Earbud");
    }
    // Needs no translation mark, since the inEar case already marks the same text.
    return "IEM";
}

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<HeadphoneWearStyle> fromRawValue<HeadphoneWearStyle>(std::string_view text) {
    return matchRawValue(allHeadphoneWearStyles, text);
}
}  // namespace sorvane::support
