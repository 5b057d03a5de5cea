// SPDX-License-Identifier: GPL-3.0-or-later
#include "interface_translation.h"

#include <QCoreApplication>
#include <QLocale>

#include "core/profiles/application_resources.h"
#include "ui/language/language_preference.h"

namespace sorvane {

// Picks the folder and language of the interface texts and keeps one translator installed for the
// object's lifetime. The first existing resource folder wins; with none, the path is built on the
// first candidate and loading from it fails harmlessly into the source language.
std::filesystem::path InterfaceTranslation::shippedFolder() {
    const auto folders = application_resources::candidateFolders();
    for (const auto& folder : folders) {
        std::error_code error;
        if (std::filesystem::is_directory(folder, error)) return folder / "translations";
    }
    return folders.empty() ? std::filesystem::path() : folders.front() / "translations";
}

InterfaceTranslation::InterfaceTranslation(const support::UserDefaults& defaults,
                                           const std::filesystem::path& translationsFolder)
    : language_(LanguagePreference::launchLanguage(defaults, translationsFolder,
                                                   [] { return QLocale::system().uiLanguages(); })) {
    // The language code completes the file name: "de" gives zephra_de.qm.
    const auto file = translationsFolder / ("zephra_" + language_ + ".qm");
    // Installation is tried only after a successful load, and the destructor relies on this flag.
    installed_ =
        translator_.load(QString::fromStdString(file.string())) && QCoreApplication::installTranslator(&translator_);
    // Keeps language() in step with what is shown.
    if (!installed_) language_ = LanguagePreference::sourceLanguage;
}

InterfaceTranslation::~InterfaceTranslation() {
    if (installed_) QCoreApplication::removeTranslator(&translator_);
}

}  // namespace sorvane
