// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The in-application language choice: one of the shipped languages (English, the source, and every
// compiled translation "zephra_<code>.qm" in the translations folder) or the system's choice. It is
// stored in the settings and takes effect at the next start; the model tells whether the stored
// choice differs from the language this process runs in, and can start a new instance.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/support/user_defaults.h"

namespace sorvane {

class LanguagePreference : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route store")
    Q_PROPERTY(QString selectedLanguage READ selectedLanguageForView NOTIFY selectedLanguageChanged)
    Q_PROPERTY(bool relaunchPending READ relaunchPending NOTIFY relaunchPendingChanged)
    Q_PROPERTY(QStringList availableLanguages READ availableLanguagesForView CONSTANT)

public:
    static constexpr const char* sourceLanguage = "en";

    // The user's preferred languages, best first, as the desktop reports them.
    using SystemLanguages = std::function<QStringList()>;

    // `launchLanguage` is the language this process was started in (none: not known). A stored choice
    // that is not shipped, or not text, is removed.
    LanguagePreference(support::UserDefaults& defaults, std::filesystem::path translationsFolder,
                       std::optional<std::string> launchLanguage, SystemLanguages systemLanguages = {},
                       QObject* parent = nullptr);

    // English and the codes of the compiled translations in `folder`, ordered by their own names.
    static std::vector<std::string> shippedLanguages(const std::filesystem::path& folder);
    // The stored choice when it is shipped: what the next start loads.
    static std::optional<std::string> storedChoice(const support::UserDefaults& defaults,
                                                   const std::filesystem::path& translationsFolder);
    // The language this start runs in: the stored choice when it is shipped, else the first of the
    // desktop's languages that is shipped, else the source language.
    static std::string launchLanguage(const support::UserDefaults& defaults,
                                      const std::filesystem::path& translationsFolder,
                                      const SystemLanguages& systemLanguages);
    // The language's name in itself, or the code when none is known.
    Q_INVOKABLE static QString endonym(const QString& code);

    const std::optional<std::string>& selectedLanguage() const { return selectedLanguage_; }
    bool relaunchPending() const { return relaunchPending_; }
    const std::vector<std::string>& availableLanguages() const { return availableLanguages_; }

    // Stores the choice (an empty text: follow the system) and recomputes relaunchPending. A code
    // that is not shipped is ignored.
    Q_INVOKABLE void setOverride(const QString& code);
    // Starts a new instance through the application's relauncher; true when it started and this
    // instance is quitting, false when it did not start and this instance keeps running.
    Q_INVOKABLE bool relaunch() const;

signals:
    void selectedLanguageChanged();
    void relaunchPendingChanged();

private:
    static std::optional<std::string> systemChoice(const std::vector<std::string>& available,
                                                   const SystemLanguages& systemLanguages);
    // The language a start loads with `choice` stored: the choice, else the first of the desktop's
    // languages that is shipped, else the source language.
    static std::string languageToLoad(const std::optional<std::string>& choice,
                                      const std::vector<std::string>& available,
                                      const SystemLanguages& systemLanguages);
    void setSelectedLanguage(std::optional<std::string> code);
    QString selectedLanguageForView() const;
    QStringList availableLanguagesForView() const;

    support::UserDefaults& defaults_;
    SystemLanguages systemLanguages_;
    std::vector<std::string> availableLanguages_;
    std::optional<std::string> launchLanguage_;
    std::optional<std::string> selectedLanguage_;
    bool relaunchPending_ = false;
};

}  // namespace sorvane
