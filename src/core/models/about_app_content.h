// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fixed texts of the about window: the correction library's attribution, privacy highlights and notices.
#include <string>
#include <vector>

#include "core/models/third_party_notice.h"

namespace sorvane {

struct AboutAppContent {
    AboutAppContent() = delete;

    static const std::string& correctionSectionAttribution();
    static const std::vector<std::string>& privacyAndSecurityHighlights();
    static const std::vector<ThirdPartyNotice>& thirdPartyNotices();
};

}  // namespace sorvane
