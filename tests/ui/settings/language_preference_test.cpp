// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/language/language_preference.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/support/settings_registry.h"
#include "support/temporary_folder.h"

namespace sorvane::testing {
namespace {

// Checks which languages can be chosen, which stored choice survives a start, and when a change
// calls for a relaunch. The shipped languages are read from the file names in a temporary folder,
// and the choice lives in the fixture's defaults. make() builds a preference from these two, the
// language the program was launched in and the system's language list. A test can so play through
// several starts by calling make() again on the same defaults.
class LanguagePreferenceTest : public ::testing::Test {
protected:
    // No English file is written: English is the source language and counts as shipped without
    // one.
    LanguagePreferenceTest() {
        for (const char* name : {"zephra_de.qm", "zephra_fr.qm", "zephra_ja.qm"}) ship(name);
    }

    // The content is no real translation table, so these tests can rest on file names alone.
    void ship(const std::string& name) { std::ofstream(folder.path() / name) << "qm"; }

    // A launch of nullopt stands for a start without a known language. The lambda keeps its own
    // copy of the system list, as the preference may ask for it after this call has returned.
    std::unique_ptr<LanguagePreference> make(std::optional<std::string> launch, QStringList system = {"en-US"}) {
        return std::make_unique<LanguagePreference>(defaults, folder.path(), std::move(launch),
                                                    [system] { return system; });
    }

    TemporaryFolder folder;
    support::UserDefaults defaults;
};

TEST_F(LanguagePreferenceTest, ShipsEnglishAndEveryCompiledTranslationOrderedByItsOwnName) {
    // None of these may add a language: the first has no code, the second another prefix, the
    // third a further suffix and the fourth the wrong extension.
    for (const char* name : {"zephra_.qm", "other_it.qm", "zephra_es.qm.part", "zephra_de.ts"}) ship(name);
    EXPECT_EQ(LanguagePreference::shippedLanguages(folder.path()), (std::vector<std::string>{"de", "en", "fr", "ja"}));
    // A folder that does not exist is no error and leaves English as the one choice.
    EXPECT_EQ(LanguagePreference::shippedLanguages(folder.path() / "missing"), std::vector<std::string>{"en"});
    EXPECT_EQ(LanguagePreference::endonym("de"), "Deutsch");
    EXPECT_EQ(LanguagePreference::endonym("en"), "English");
    EXPECT_EQ(LanguagePreference::endonym("fr"), "français") << "the name keeps its own case";
    EXPECT_EQ(LanguagePreference::endonym("pt_BR"), "português (Brasil)");
}

TEST_F(LanguagePreferenceTest, AStoredChoiceIsKeptOnlyWhileItIsShipped) {
    struct Row {
        const char* label;
        std::optional<support::UserDefaults::Value> stored;
        std::optional<std::string> selected;
        bool keptStored;
    };
    const Row rows[] = {
        {"shipped", std::string("fr"), "fr", true},
        {"no longer shipped", std::string("it"), std::nullopt, false},
        {"not text", std::int64_t(7), std::nullopt, false},
        {"nothing", std::nullopt, std::nullopt, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The rows share one defaults object, so the value left by the row before has to go first.
        defaults.remove(settings::languageOverride.key);
        if (row.stored) defaults.set(settings::languageOverride.key, *row.stored);
        const auto preference = make("en");
        EXPECT_EQ(preference->selectedLanguage(), row.selected);
        // A value that is not shipped or not text is removed from the defaults, not just passed
        // over.
        EXPECT_EQ(defaults.contains(settings::languageOverride.key), row.keptStored);
        // A new preference starts with nothing pending, even in the first row, where "fr" is
        // stored and the launch language is "en".
        EXPECT_FALSE(preference->relaunchPending());
        EXPECT_EQ(LanguagePreference::storedChoice(defaults, folder.path()), row.selected)
            << "the next start loads exactly the kept choice";
    }
}

TEST_F(LanguagePreferenceTest, ARelaunchIsPendingWhenTheNextStartWouldUseAnotherLanguage) {
    struct Row {
        const char* label;
        std::optional<std::string> launch;
        QStringList system;
        QString choice;
        bool pending;
    };
    // The next start uses the choice, or else the first system language that is shipped, or else
    // English; pending means that this differs from the launch language. With "de-AT" the system
    // gives "de", equal to the launch, so nothing is pending. With "sv-SE" it falls back to "en",
    // which differs from "de" but not from "en". Without a launch language, both rows are pending.
    const Row rows[] = {
        {"the launch language", "de", {"en-US"}, "de", false},
        {"another language", "de", {"en-US"}, "fr", true},
        {"system picks the launch language", "de", {"de-AT", "en"}, "", false},
        {"system picks another", "de", {"ja-JP"}, "", true},
        {"system picks nothing shipped", "de", {"sv-SE"}, "", true},
        {"system picks nothing shipped, launched in the source language", "en", {"sv-SE"}, "", false},
        {"no launch language, a choice", std::nullopt, {"sv-SE"}, "en", true},
        {"no launch language, nothing shipped: the source language", std::nullopt, {"sv-SE"}, "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The defaults carry over between rows, so the third row starts with the stored "fr" and
        // its empty choice has to clear it.
        const auto preference = make(row.launch, row.system);
        preference->setOverride(row.choice);
        EXPECT_EQ(preference->relaunchPending(), row.pending);
        // An empty choice means following the system and removes the key; no empty text is stored.
        EXPECT_EQ(defaults.get<std::string>(settings::languageOverride.key),
                  row.choice.isEmpty() ? std::nullopt : std::optional(row.choice.toStdString()));
    }
}

TEST_F(LanguagePreferenceTest, ChangesAreAnnouncedOnceAndAnUnshippedCodeIsIgnored) {
    const auto preference = make("de");
    int selected = 0;
    int pending = 0;
    QObject::connect(preference.get(), &LanguagePreference::selectedLanguageChanged, [&] { ++selected; });
    QObject::connect(preference.get(), &LanguagePreference::relaunchPendingChanged, [&] { ++pending; });
    // The first call changes the selection from none to "fr" and sets pending. The repeat changes
    // nothing and "it" has no file, so both counters stay at 1.
    preference->setOverride("fr");
    preference->setOverride("fr");
    preference->setOverride("it");
    EXPECT_EQ(preference->selectedLanguage(), "fr");
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(pending, 1);
    // Going back to the launch language clears pending, which is a change too and raises its
    // counter to 2.
    preference->setOverride("de");
    EXPECT_FALSE(preference->relaunchPending());
    EXPECT_EQ(pending, 2);
}

}  // namespace
}  // namespace sorvane::testing
