// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The translation the interface is shown in: chosen once at start-up, from the stored language
// choice or the desktop's languages, and installed before any view is made.
#include <QTranslator>

#include <filesystem>
#include <string>

#include "core/support/user_defaults.h"

namespace sorvane {

class InterfaceTranslation final {
public:
    // Installs the compiled translation of the language this start runs in; a translation that does
    // not load leaves the interface in English. English has a table too: the singular and plural
    // forms of the texts that count something (its other texts are their own source).
    InterfaceTranslation(const support::UserDefaults& defaults, const std::filesystem::path& translationsFolder);
    ~InterfaceTranslation();
    InterfaceTranslation(const InterfaceTranslation&) = delete;
    InterfaceTranslation& operator=(const InterfaceTranslation&) = delete;

    // The compiled translations beside the catalog: in the first resource folder that exists.
    static std::filesystem::path shippedFolder();

    // The language the interface runs in.
    const std::string& language() const { return language_; }

private:
    QTranslator translator_;
    std::string language_;
    bool installed_ = false;
};

}  // namespace sorvane
