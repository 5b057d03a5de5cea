#include "core/models/about_app_content.h"

namespace sorvane {
namespace {

constexpr const char* kMitLicenseText = R"(MIT License

Copyright (c) 2018-2022 Jaakko Pasanen

Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all
copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE.
)";

}  // namespace

const std::string& AboutAppContent::correctionSectionAttribution() {
    static const std::string text = "Bundled correction library: AutoEq";
    return text;
}

const std::vector<std::string>& AboutAppContent::privacyAndSecurityHighlights() {
    static const std::vector<std::string> highlights{
        "Zephra works locally on your computer and does not require an account for core functionality.",
        "Route settings, presets, and limited listening-preference data are stored locally on device.",
        "Zephra uses no advertising or third-party analytics SDK. After you reach live audio, you may optionally share "
        "coarse anonymous product milestones with Zephra's first-party service.",
        "Imported EQ files are only read when you explicitly select them with the system file picker.",
    };
    return highlights;
}

const std::vector<ThirdPartyNotice>& AboutAppContent::thirdPartyNotices() {
    static const std::vector<ThirdPartyNotice> notices{{
        "AutoEq",
        "Jaakko Pasanen",
        "MIT License",
        "Bundled correction profiles are derived from AutoEq. AutoEq aggregates and publishes headphone and earphone "
        "EQ "
        "results under the MIT License.",
        kMitLicenseText,
    }};
    return notices;
}

}  // namespace sorvane
