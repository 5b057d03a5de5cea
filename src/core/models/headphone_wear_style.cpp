#include "core/models/headphone_wear_style.h"

namespace sorvane {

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
    return "in-ear";
}

std::string_view displayLabel(HeadphoneWearStyle style) {
    switch (style) {
        case HeadphoneWearStyle::inEar:
            return "IEM";
        case HeadphoneWearStyle::overEar:
            return "Over-ear";
        case HeadphoneWearStyle::onEar:
            return "On-ear";
        case HeadphoneWearStyle::earbud:
            return "Earbud";
    }
    return "IEM";
}

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<HeadphoneWearStyle> fromRawValue<HeadphoneWearStyle>(std::string_view text) {
    return matchRawValue(allHeadphoneWearStyles, text);
}
}  // namespace sorvane::support
