// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/about_app_content.h"

namespace sorvane {
namespace {

// The MIT licence's terms, after a notice's own copyright line.
constexpr const char* kMitTerms = R"(Permission is hereby granted, free of charge, to any person obtaining a copy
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

constexpr const char* kBsd2Terms = R"(Redistribution and use in source and binary forms, with or without
modification, are permitted provided that the following conditions are met:

1. Redistributions of source code must retain the above copyright notice,
   this list of conditions and the following disclaimer.
2. Redistributions in binary form must reproduce the above copyright notice,
   this list of conditions and the following disclaimer in the documentation
   and/or other materials provided with the distribution.

THIS SOFTWARE IS PROVIDED BY THE AUTHOR ``AS IS'' AND ANY EXPRESS OR IMPLIED
WARRANTIES, INCLUDING, BUT NOT LIMITED TO, THE IMPLIED WARRANTIES OF
MERCHANTABILITY AND FITNESS FOR A PARTICULAR PURPOSE ARE DISCLAIMED. IN NO EVENT
SHALL THE AUTHOR BE LIABLE FOR ANY DIRECT, INDIRECT, INCIDENTAL, SPECIAL,
EXEMPLARY, OR CONSEQUENTIAL DAMAGES (INCLUDING, BUT NOT LIMITED TO, PROCUREMENT
OF SUBSTITUTE GOODS OR SERVICES; LOSS OF USE, DATA, OR PROFITS; OR BUSINESS
INTERRUPTION) HOWEVER CAUSED AND ON ANY THEORY OF LIABILITY, WHETHER IN
CONTRACT, STRICT LIABILITY, OR TORT (INCLUDING NEGLIGENCE OR OTHERWISE) ARISING
IN ANY WAY OUT OF THE USE OF THIS SOFTWARE, EVEN IF ADVISED OF THE POSSIBILITY
OF SUCH DAMAGE.
)";

std::string mitLicence(const std::string& copyright) {
    return "MIT License\n\n" + copyright + "\n\n" + kMitTerms;
}

// A licence too long to repeat here: its name, where its full text is installed and where it is published.
std::string installedLicence(const std::string& statement, const std::string& file, const std::string& address) {
    // The file is a bare name inside the licences folder, so "LGPL-3.txt" reads as
    // "licences/LGPL-3.txt" in the result. Nothing here checks that such a file is installed:
    // renaming one means changing its notice as well. The full stop and line break are added here,
    // so an address is passed without them.
    return statement + "\n\nThe complete licence text is installed with Zephra as licences/" + file +
           " (in share/zephra) and published at " + address + ".\n";
}

}  // namespace

const std::string& AboutAppContent::correctionSectionAttribution() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and callers need no copy. The language makes this first initialisation safe when
    // several threads arrive at once. The two lists below are held in the same way.
    static const std::string text = "Bundled correction library: AutoEq";
    return text;
}

const std::vector<std::string>& AboutAppContent::privacyAndSecurityHighlights() {
    // One element per highlight, kept in this order. Neighbouring string literals without a comma
    // between them are joined, which is how the third highlight spans two lines. A comma lost
    // between two highlights would therefore still compile and silently merge them into one,
    // leaving three elements instead of four.
    static const std::vector<std::string> highlights{
        "Zephra works locally on your computer and does not require an account for core functionality.",
        "Route settings, presets, and limited listening-preference data are stored locally on device.",
        "Zephra uses no advertising or third-party analytics SDK. After you reach live audio, you may optionally share "
        "coarse anonymous product milestones with Zephra's first-party service.",
        "Imported EQ files are only read when you explicitly select them with the system file picker.",
    };
    return highlights;
}

// The list is assembled once, including the calls to the two licence helpers, and then shared by
// reference. Short licences are carried in full, through mitLicence or joined in place for ICU and
// QtKeychain. Longer ones go through installedLicence, which gives a statement and says where the
// complete text is found.
const std::vector<ThirdPartyNotice>& AboutAppContent::thirdPartyNotices() {
    // Each entry fills its fields by position: the component's name, its holder, the short licence
    // name, a sentence on how the program uses it, and the licence text. All five are text, so two
    // swapped strings would compile and only show up as a wrong notice. Long strings are split
    // over several literals, and the space at the end of a piece is what keeps the words apart.
    // Where terms are joined in place they are wrapped in std::string, because two plain character
    // pointers or literals cannot be added with +.
    static const std::vector<ThirdPartyNotice> notices{
        {"AutoEq", "Jaakko Pasanen", "MIT License",
         "Bundled correction profiles are derived from AutoEq. AutoEq aggregates and publishes headphone and earphone "
         "EQ results under the MIT License.",
         mitLicence("Copyright (c) 2018-2022 Jaakko Pasanen")},
        {"OPRA", "The OPRA project contributors", "CC BY-SA 4.0",
         "The headphone measurements behind the bundled correction catalog come from the OPRA database "
         "(opra-project/OPRA). The catalog is derived from them and is shared under the same licence; the share-alike "
         "term covers the data, not the program that reads it.",
         installedLicence("Headphone measurement data: OPRA (opra-project/OPRA), licensed under the Creative Commons "
                          "Attribution-ShareAlike 4.0 International licence. Changes: the corrections computed from "
                          "it by AutoEq were converted into Zephra's catalog format.",
                          "OPRA-LICENSE.md", "https://creativecommons.org/licenses/by-sa/4.0/legalcode")},
        {"Qt", "The Qt Company Ltd. and other contributors", "LGPL-3.0",
         "The user interface is built with the Qt 6 libraries, used under the GNU Lesser General Public License "
         "version 3. Zephra links them dynamically, so they can be replaced with other builds of the same version.",
         installedLicence("Qt 6: Copyright (C) The Qt Company Ltd. and other contributors. Licensed under the GNU "
                          "Lesser General Public License version 3, which supplements the GNU General Public License "
                          "version 3 (licences/GPL-3.txt).",
                          "LGPL-3.txt", "https://www.gnu.org/licenses/lgpl-3.0.html")},
        {"FFmpeg", "The FFmpeg developers", "LGPL-2.1+",
         "The player deck decodes audio files and reads their tags with the FFmpeg libraries, used under the GNU "
         "Lesser General Public License version 2.1 or later and linked dynamically.",
         installedLicence("FFmpeg: Copyright (C) the FFmpeg developers. Licensed under the GNU Lesser General Public "
                          "License version 2.1 or (at your option) any later version.",
                          "LGPL-2.1.txt", "https://www.gnu.org/licenses/old-licenses/lgpl-2.1.html")},
        {"FFTW", "Matteo Frigo and the Massachusetts Institute of Technology", "GPL-2.0+",
         "The song analysis computes its spectra with FFTW, used under the GNU General Public License version 2 or "
         "later.",
         installedLicence("FFTW 3: Copyright (C) 2003, 2007-14 Matteo Frigo and the Massachusetts Institute of "
                          "Technology. Licensed under the GNU General Public License version 2 or (at your option) "
                          "any later version.",
                          "GPL-2.txt", "https://www.gnu.org/licenses/old-licenses/gpl-2.0.html")},
        {"JSON for Modern C++", "Niels Lohmann", "MIT License",
         "Settings, presets and the correction catalog are read and written with nlohmann/json.",
         mitLicence("Copyright (c) 2013-2022 Niels Lohmann")},
        {"ICU", "Unicode, Inc.", "ICU License",
         "Searching, sorting and the names of languages use the ICU libraries for Unicode text.",
         "ICU License\n\nCopyright (c) 1991-2022 Unicode, Inc. All rights reserved.\n\n" + std::string(kMitTerms)},
        {"OpenSSL", "The OpenSSL Project Authors", "Apache-2.0",
         "Content hashes (SHA-256) are computed with OpenSSL's libcrypto, used under the Apache License 2.0.",
         installedLicence("OpenSSL: Copyright (c) 1998-2022 The OpenSSL Project Authors. Licensed under the Apache "
                          "License, Version 2.0.",
                          "Apache-2.0.txt", "https://www.apache.org/licenses/LICENSE-2.0")},
        {"PipeWire", "Wim Taymans and the PipeWire contributors", "MIT License",
         "Applications are captured and the processed sound is played through the PipeWire client library.",
         mitLicence("Copyright (c) 2015-2022 Wim Taymans and the PipeWire contributors")},
        {"QtKeychain", "Frank Osterfeld and contributors", "BSD-2-Clause",
         "The anonymous usage-data credentials are kept in the desktop's secret store through QtKeychain.",
         "BSD 2-Clause License\n\nCopyright (c) 2011-2015 Frank Osterfeld, 2016 Mathias Hasselmann, 2018 Francois "
         "Revol\n\n" +
             std::string(kBsd2Terms)},
    };
    // Callers share this one constant list; whoever wants to sort or filter the notices has to
    // work on a copy.
    return notices;
}

}  // namespace sorvane
