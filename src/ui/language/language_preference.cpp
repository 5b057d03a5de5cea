// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/language/language_preference.h"

#include <QCollator>
#include <QLocale>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "core/support/settings_registry.h"
#include "ui/system/application_relauncher.h"

namespace sorvane {

namespace {

// Turns the names of translation files into a sorted list of codes, keeps the chosen code in the
// settings and works out which language a start loads. The static functions need only the
// settings, the folder and the system's languages, so they work without an instance. An instance
// scans the folder once, in its constructor, and checks later choices against that list. Both
// launchLanguage and setOverride rely on languageToLoad, so relaunchPending is judged by the rule
// a start follows.
constexpr std::string_view translationPrefix = "zephra_";
constexpr std::string_view translationSuffix = ".qm";

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

bool contains(const std::vector<std::string>& list, const std::string& code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

}  // namespace

LanguagePreference::LanguagePreference(support::UserDefaults& defaults, std::filesystem::path translationsFolder,
                                       std::optional<std::string> launchLanguage, SystemLanguages systemLanguages,
                                       QObject* parent)
    : QObject(parent),
      defaults_(defaults),
      systemLanguages_(systemLanguages ? std::move(systemLanguages) : [] { return QLocale::system().uiLanguages(); }),
      availableLanguages_(shippedLanguages(translationsFolder)),
      launchLanguage_(std::move(launchLanguage)) {
    const auto stored = settings::languageOverride.read(defaults_);
    if (stored && contains(availableLanguages_, *stored)) {
        selectedLanguage_ = stored;
    } else if (defaults_.contains(settings::languageOverride.key)) {
        // Reached when the key exists but its value could not be read or is not shipped; with no
        // key there is nothing to remove.
        settings::languageOverride.remove(defaults_);
    }
}

// A missing or unreadable folder is no failure: the error code ends the loop, leaving the source
// language and whatever was found before.
std::vector<std::string> LanguagePreference::shippedLanguages(const std::filesystem::path& folder) {
    std::vector<std::string> codes{sourceLanguage};
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The prefix and suffix take 10 characters, so "zephra_.qm" is skipped for having no code,
        // while "zephra_de.qm" has 12 and yields the 2 characters from position 7, "de".
        if (name.size() <= translationPrefix.size() + translationSuffix.size()) continue;
        if (!name.starts_with(translationPrefix) || !name.ends_with(translationSuffix)) continue;
        const std::string code =
            name.substr(translationPrefix.size(), name.size() - translationPrefix.size() - translationSuffix.size());
        // Keeps a translation file for "en" from listing the source language twice.
        if (!contains(codes, code)) codes.push_back(code);
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(codes.begin(), codes.end(), [&](const std::string& a, const std::string& b) {
        return collator.compare(endonym(qText(a)), endonym(qText(b))) < 0;
    });
    return codes;
}

// Scans the folder anew on each call and, unlike the constructor, leaves an unusable entry in the
// settings.
std::optional<std::string> LanguagePreference::storedChoice(const support::UserDefaults& defaults,
                                                            const std::filesystem::path& translationsFolder) {
    const auto stored = settings::languageOverride.read(defaults);
    if (!stored || !contains(shippedLanguages(translationsFolder), *stored)) return std::nullopt;
    return stored;
}

// The whole code's name (a region-qualified code names its region too) in the language itself; Qt's
// native names would call plain "en" "American English".
QString LanguagePreference::endonym(const QString& code) {
    const icu::Locale locale(code.toStdString().c_str());
    icu::UnicodeString name;
    locale.getDisplayName(locale, name);
    std::string text;
    name.toUTF8String(text);
    return text.empty() ? code : qText(text);
}

std::string LanguagePreference::launchLanguage(const support::UserDefaults& defaults,
                                               const std::filesystem::path& translationsFolder,
                                               const SystemLanguages& systemLanguages) {
    if (auto stored = storedChoice(defaults, translationsFolder)) return *stored;
    return languageToLoad(std::nullopt, shippedLanguages(translationsFolder), systemLanguages);
}

// The choice is returned unchecked, so callers must have tested it against the shipped codes
// first.
std::string LanguagePreference::languageToLoad(const std::optional<std::string>& choice,
                                               const std::vector<std::string>& available,
                                               const SystemLanguages& systemLanguages) {
    if (choice) return *choice;
    return systemChoice(available, systemLanguages).value_or(sourceLanguage);
}

std::optional<std::string> LanguagePreference::systemChoice(const std::vector<std::string>& available,
                                                            const SystemLanguages& systemLanguages) {
    // Each preferred language is tried in full and then by its bare language before the next one
    // gets a turn. With "en" and "pt" available, "pt-BR" misses in full but matches as "pt", even
    // if "en" comes next in the list.
    for (const QString& preferred : systemLanguages()) {
        const std::string full = preferred.toStdString();
        if (contains(available, full)) return full;
        const std::string language = QLocale(preferred).name().section(u'_', 0, 0).toStdString();
        if (contains(available, language)) return language;
    }
    return std::nullopt;
}

void LanguagePreference::setOverride(const QString& code) {
    std::optional<std::string> choice;
    if (!code.isEmpty()) {
        choice = code.toStdString();
        if (!contains(availableLanguages_, *choice)) return;
    }
    setSelectedLanguage(choice);
    // Following the system is stored as an absent key, not as an empty text, which would count as
    // a code that is not shipped.
    if (choice) {
        settings::languageOverride.write(defaults_, *choice);
    } else {
        settings::languageOverride.remove(defaults_);
    }
    // Compares the languages loaded, not the choices: in a process running in "de", going back to
    // the system's choice is not pending if that also gives "de". With no known launch language,
    // each accepted choice counts as pending.
    const bool pending = languageToLoad(choice, availableLanguages_, systemLanguages_) != launchLanguage_;
    if (pending == relaunchPending_) return;
    relaunchPending_ = pending;
    emit relaunchPendingChanged();
}

bool LanguagePreference::relaunch() const {
    return ApplicationRelauncher::shared().relaunch();
}

void LanguagePreference::setSelectedLanguage(std::optional<std::string> code) {
    if (code == selectedLanguage_) return;
    selectedLanguage_ = std::move(code);
    emit selectedLanguageChanged();
}

// Empty text stands for following the system, the same convention setOverride accepts.
QString LanguagePreference::selectedLanguageForView() const {
    return selectedLanguage_ ? qText(*selectedLanguage_) : QString();
}

QStringList LanguagePreference::availableLanguagesForView() const {
    QStringList list;
    for (const std::string& code : availableLanguages_) list.append(qText(code));
    return list;
}

}  // namespace sorvane
