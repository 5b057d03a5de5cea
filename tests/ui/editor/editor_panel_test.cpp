// SPDX-License-Identifier: GPL-3.0-or-later
// The editor panel's rules and texts, and its panel and tone desk models against a route store over
// the simulated hardware: the status accent, the labels of the header and the AI Tune menu, the
// picker request, the multichannel switch, the suggestion, the theme menu and the trim.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/support/settings_registry.h"
#include "store/route_store_fixture.h"
#include "ui/editor/editor_labels.h"
#include "ui/editor/editor_panel_model.h"
#include "ui/editor/tone_desk_model.h"

namespace sorvane::testing {
namespace {

using editor_labels::routeAccent;

// Sets the three route fields that the accent cases vary. The id is random because no store is
// involved and nothing looks the route up.
AppRoute routeWith(RouteHealth health, RouteCaptureMode mode, std::int64_t channels) {
    AppRoute route(support::Uuid::random(), "org.example.Player", "Player", std::nullopt, std::nullopt);
    route.health = health;
    route.lastCaptureMode = mode;
    route.effectiveOutputChannelCount = channels;
    return route;
}

TEST(EditorLabelsTest, RouteAccentTakesTheFirstRuleThatHolds) {
    const auto fallback = RouteCaptureMode::stereoFallback;
    const auto wide = RouteCaptureMode::multichannelStream;
    struct Case {
        RouteHealth health;
        RouteCaptureMode mode;
        std::int64_t channels;
        bool ceiling;
        InterfaceAccent expected;
    };
    // The rows fix the order of the rules. Lost and blocked win over everything, even where
    // fallback and ceiling hold too. Next comes a stereo fallback with more than 2 channels, which
    // beats the ceiling at 3 channels but not at 2. The ceiling in turn beats the health, so an
    // idle route shows it. Only then does health decide: verified and active are live, idle is
    // neutral, and the other states listed warn.
    const Case cases[] = {
        {RouteHealth::lost, fallback, 6, true, InterfaceAccent::error},
        {RouteHealth::blocked, wide, 2, false, InterfaceAccent::error},
        {RouteHealth::verified, fallback, 2, false, InterfaceAccent::live},
        {RouteHealth::verified, fallback, 2, true, InterfaceAccent::ceiling},
        {RouteHealth::verified, fallback, 3, true, InterfaceAccent::fallback},
        {RouteHealth::idle, wide, 2, true, InterfaceAccent::ceiling},
        {RouteHealth::idle, wide, 2, false, InterfaceAccent::neutral},
        {RouteHealth::active, wide, 6, false, InterfaceAccent::live},
        {RouteHealth::paused, wide, 2, false, InterfaceAccent::warning},
        {RouteHealth::verifying, wide, 2, false, InterfaceAccent::warning},
        {RouteHealth::attention, wide, 2, false, InterfaceAccent::warning},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(routeAccent(routeWith(c.health, c.mode, c.channels), c.ceiling), c.expected)
            << rawValue(c.health) << " " << c.channels << " ceiling " << c.ceiling;
    }
    // Only the neutral accent gives way to the theme's colour; the live accent keeps its own
    // colour under any theme.
    const QColor themeAccent(10, 20, 30);
    EXPECT_EQ(editor_labels::headerAccent(InterfaceAccent::neutral, themeAccent), themeAccent);
    EXPECT_EQ(editor_labels::headerAccent(InterfaceAccent::live, themeAccent),
              interfaceAccentColor(InterfaceAccent::live));
}

TEST(EditorLabelsTest, GlyphAndAbbreviationCountUserPerceivedCharacters) {
    EXPECT_EQ(editor_labels::routeGlyph(QStringLiteral("spotify")), "s");
    EXPECT_EQ(editor_labels::routeGlyph(QString()), "");
    // The letter and its combining accent are two code units but one character on screen. Cutting
    // after the first unit would drop the accent, and in the emoji below it would split a
    // surrogate pair.
    EXPECT_EQ(editor_labels::routeGlyph(QStringLiteral("e\u0301cole")), QStringLiteral("e\u0301"));
    EXPECT_EQ(editor_labels::routeGlyph(QStringLiteral("\U0001F44D\U0001F3FDband")),
              QStringLiteral("\U0001F44D\U0001F3FD"));

    const QString eighteen = QStringLiteral("ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(editor_labels::abbreviate(eighteen, 18), eighteen);
    // The ellipsis counts towards the limit: 19 characters become 17 plus the ellipsis, 18 in all.
    EXPECT_EQ(editor_labels::abbreviate(eighteen + u'S', 18), QStringLiteral("ABCDEFGHIJKLMNOPQ\u2026"));
    // Composed characters count once: eighteen of them stay whole.
    const QString composed = QStringLiteral("e\u0301").repeated(17) + QStringLiteral("\U0001F44D\U0001F3FD");
    EXPECT_EQ(editor_labels::abbreviate(composed, 18), composed);
    // The composed text is 17 * 2 + 4 = 38 code units long but has 18 characters. One more makes
    // 19, and the cut has to fall between whole characters.
    EXPECT_EQ(editor_labels::abbreviate(composed + u'x', 18), QStringLiteral("e\u0301").repeated(17) + QChar(0x2026));
}

TEST(EditorLabelsTest, AITuneTextsAndSummary) {
    EXPECT_EQ(editor_labels::aiTuneChipLabel(std::nullopt), "AI OFF");
    EXPECT_EQ(editor_labels::aiTuneChipLabel(RecommendationScope::song), QStringLiteral("AI\u00B7SONG"));
    EXPECT_EQ(editor_labels::aiTuneChipLabel(RecommendationScope::taste), QStringLiteral("AI\u00B7TASTE"));
    EXPECT_EQ(editor_labels::aiGenrePreferenceLabel(std::nullopt), "Automatic");
    // Flat is a real preference that reads "General"; only the absence of a preference reads
    // "Automatic".
    EXPECT_EQ(editor_labels::aiGenrePreferenceLabel(GenrePreset::flat), "General");
    EXPECT_EQ(editor_labels::aiGenrePreferenceLabel(GenrePreset::hipHop), "Hip-Hop");

    EXPECT_EQ(editor_labels::aiRationaleSummary({}), "");
    // Each entry holds a band index, a gain and a reason. The index picks the band's name and
    // frequency, for example 9 gives air at 16 kHz. Lines keep the order of the input, so band 9
    // comes before band 4, and a gain of -0.0 shows as +0.0.
    const QString summary = editor_labels::aiRationaleSummary(
        {{0, 0.0, "R1 flat"}, {1, -1.5, "R2 cut"}, {9, 2.0, "R3 lift"}, {4, -0.0, "R4 neutral"}});
    EXPECT_EQ(summary, QStringLiteral("sub-bass (31 Hz): +0.0 dB — R1 flat\nbass (62 Hz): -1.5 dB — R2 cut\n"
                                      "air (16 kHz): +2.0 dB — R3 lift\nmids (500 Hz): +0.0 dB — R4 neutral"));
}

TEST(EditorLabelsTest, OutputAndMultichannelTexts) {
    EXPECT_EQ(editor_labels::defaultOutputName({}), "System Default");
    std::vector<OutputDeviceInfo> devices{
        {.deviceID = 1, .uid = "a", .name = "Desk", .isDefault = false, .streams = {}},
        {.deviceID = 2, .uid = "b", .name = "Headphones", .isDefault = true, .streams = {}},
        {.deviceID = 3, .uid = "c", .name = "Monitor", .isDefault = true, .streams = {}}};
    // Two devices are marked as default, and the first in the list wins.
    EXPECT_EQ(editor_labels::defaultOutputName(devices), "Headphones");
    // Devices without a default give the same text as no devices at all.
    devices[1].isDefault = devices[2].isDefault = false;
    EXPECT_EQ(editor_labels::defaultOutputName(devices), "System Default");

    // The first argument decides before the second: with false there, the label is "STEREO DEVICE"
    // even though the second is true.
    EXPECT_EQ(editor_labels::multichannelLabel(false, true), "STEREO DEVICE");
    EXPECT_EQ(editor_labels::multichannelLabel(true, true), "WIDE STREAM");
    EXPECT_EQ(editor_labels::multichannelLabel(true, false), "STEREO PATH");
}

class EditorPanelModelTest : public RouteStoreFixture {
protected:
    // The panel takes its route id as text, so the store's id is converted here.
    QString routeText(const support::Uuid& id) { return QString::fromStdString(id.toString()); }
};

// The request is a flag in the store that a panel takes, and thereby clears, only if it has a
// route and is able to present the picker. In all other cases it has to stay for a later attempt.
TEST_F(EditorPanelModelTest, APickerRequestWaitsUntilThePanelCanPresentThePicker) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    EditorPanelModel panel;
    panel.setStore(store.get());
    panel.setRouteID(routeText(id));

    EXPECT_FALSE(panel.takeCorrectionPickerRequest(true));
    store->setCorrectionPickerRequested(true);
    // The argument says whether the panel can present now. With false the request must survive, as
    // the next line checks.
    EXPECT_FALSE(panel.takeCorrectionPickerRequest(false));
    EXPECT_TRUE(store->isCorrectionPickerRequested());

    // This panel has the store but an id that no route carries. It must not use up a request that
    // another panel could serve.
    EditorPanelModel missing;
    missing.setStore(store.get());
    missing.setRouteID(routeText(support::Uuid::random()));
    EXPECT_FALSE(missing.hasRoute());
    EXPECT_FALSE(missing.takeCorrectionPickerRequest(true));
    EXPECT_TRUE(store->isCorrectionPickerRequested());

    EXPECT_TRUE(panel.takeCorrectionPickerRequest(true));
    EXPECT_FALSE(store->isCorrectionPickerRequested());
    // Taking the request cleared it, so one request opens the picker once.
    EXPECT_FALSE(panel.takeCorrectionPickerRequest(true));
}

TEST_F(EditorPanelModelTest, HeaderShowsTheRouteAndTheSwitchWritesOnlyAChange) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    EditorPanelModel panel;
    panel.setStore(store.get());
    panel.setRouteID(routeText(id));

    EXPECT_EQ(panel.subtitle(), "org.example.Player");
    EXPECT_EQ(panel.outputName(), "System Default");
    EXPECT_FALSE(panel.multichannelSupported());
    EXPECT_EQ(panel.multichannelLabel(), "STEREO DEVICE");
    EXPECT_FALSE(panel.isPlayerRoute());

    int writes = 0;
    // Counts the writes to the setting itself, because the panel's own getter could not tell a
    // repeated write from none.
    defaults.observe(std::string(settings::multichannelOutput.key), [&](const std::string&) { ++writes; });
    // The setting is already on, so this must write nothing; only the change to false below counts
    // as a write.
    panel.setMultichannel(true);
    EXPECT_EQ(writes, 0);
    panel.setMultichannel(false);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(panel.multichannelEnabled());
}

TEST_F(EditorPanelModelTest, SuggestionShowsWhereTheRoutesGenreDiffersAndDismissalHidesIt) {
    addApp("org.example.Player");
    addApp("org.example.Other");
    auto store = makeStore();
    const auto first = addRouteFor(*store, "org.example.Player");
    const auto second = addRouteFor(*store, "org.example.Other");
    EditorPanelModel panel;
    panel.setStore(store.get());
    panel.setRouteID(routeText(first));
    EditorPanelModel other;
    other.setStore(store.get());
    other.setRouteID(routeText(second));

    // Nine tracks of one genre are not enough for a suggestion; the tenth, recorded below, brings
    // it.
    for (int track = 0; track < 9; ++track) store->musicObserver().recordExternal("Hip Hop", std::nullopt);
    EXPECT_FALSE(panel.showsSuggestion());
    store->musicObserver().recordExternal("Hip Hop", std::nullopt);
    ASSERT_TRUE(panel.showsSuggestion());
    // The name is that of the preset, "Hip-Hop", while the source repeats the genre as it was
    // recorded, "Hip Hop".
    EXPECT_EQ(panel.suggestedPresetName(), "Hip-Hop");
    EXPECT_EQ(panel.suggestionSource(), "Hip Hop");

    // Applying writes the genre to this panel's route, which then no longer differs from the
    // suggestion. The other route keeps its own genre, so its panel goes on showing it.
    panel.applySuggestion();
    EXPECT_EQ(store->route(first)->selectedGenre, GenrePreset::hipHop);
    EXPECT_FALSE(panel.showsSuggestion());
    EXPECT_TRUE(other.showsSuggestion());

    // The other way to hide the suggestion: dismissing it, without applying its genre first.
    other.dismissSuggestion();
    EXPECT_FALSE(other.showsSuggestion());
}

class ToneDeskModelTest : public RouteStoreFixture {
protected:
    void SetUp() override {
        addApp("org.example.Player");
        store = makeStore();
        id = addRouteFor(*store, "org.example.Player");
        desk.setStore(store.get());
        desk.setRouteID(QString::fromStdString(id.toString()));
    }

    // Comes before the desk so that it is destroyed after it; the desk is given a plain pointer to
    // the store.
    std::unique_ptr<RouteStore> store;
    support::Uuid id;
    ToneDeskModel desk;
};

TEST_F(ToneDeskModelTest, ThemeMenuStoresTheChoiceAndSwitchesThemesOn) {
    // A stored name that is no preset has to fall back to Flat, and the menu's first item must
    // carry the check mark to match.
    defaults.set(settings::themeSelection.key, std::string("notAPreset"));
    defaults.set(settings::themesEnabled.key, false);
    EXPECT_EQ(desk.selectedThemeName(), "Flat");
    EXPECT_TRUE(desk.themeItems().at(0).toMap()["checked"].toBool());

    desk.pickTheme(QStringLiteral("rock"));
    EXPECT_EQ(defaults.get<std::string>(settings::themeSelection.key), "rock");
    // Themes were switched off above, so picking one has to switch them on as well, or the choice
    // would have no effect.
    EXPECT_EQ(defaults.get<bool>(settings::themesEnabled.key), true);
    EXPECT_EQ(desk.themeTooltip(), QStringLiteral("Themes — current: Rock. Changes only the desk's appearance; AI "
                                                  "Tune and EQ processing stay untouched."));
    // "Rock" is also the name of a genre. The route's genre must stay flat, since a theme changes
    // only the look.
    EXPECT_EQ(store->route(id)->selectedGenre, GenrePreset::flat);
}

TEST_F(ToneDeskModelTest, AITuneMenuMarksTheCurrentChoicesAndGeneralStoresFlat) {
    // Gathers the values of all checked items, so that comparing with a one-element list also
    // proves that nothing else is checked.
    auto checkedValues = [](const QVariantList& items) {
        QStringList values;
        for (const auto& item : items)
            if (item.toMap()["checked"].toBool()) values << item.toMap()["value"].toString();
        return values;
    };
    EXPECT_EQ(desk.aiChipLabel(), "AI OFF");
    // This is a list with one empty string, not an empty list: the item for "off" is checked and
    // its value is empty.
    EXPECT_EQ(checkedValues(desk.aiModeItems()), QStringList{QString()});

    desk.setAITuneScope(QStringLiteral("taste"));
    EXPECT_EQ(store->route(id)->aiTuneScope, RecommendationScope::taste);
    EXPECT_EQ(checkedValues(desk.aiModeItems()), QStringList{QStringLiteral("taste")});
    EXPECT_FALSE(desk.showsSongMemoryBadge());

    // "flat" is stored as a preference of its own, whereas the empty text below clears the
    // preference so that the label goes back to Automatic.
    desk.setAIGenrePreference(QStringLiteral("flat"));
    EXPECT_EQ(store->route(id)->aiGenrePreference, GenrePreset::flat);
    EXPECT_EQ(desk.aiGenreMenuLabel(), "Genre rules: General");
    EXPECT_EQ(checkedValues(desk.aiGenreItems()), QStringList{QStringLiteral("flat")});
    desk.setAIGenrePreference(QString());
    EXPECT_EQ(store->route(id)->aiGenrePreference, std::nullopt);
    EXPECT_EQ(desk.aiGenreMenuLabel(), "Genre rules: Automatic");

    QStringList order;
    for (const auto& item : desk.aiGenreItems()) order << item.toMap()["label"].toString();
    EXPECT_EQ(order, (QStringList{"Automatic (detected)", "General — no genre lean", "Hip-Hop", "EDM", "Rock", "Pop",
                                  "Vocal", "Acoustic", "Classical", "Reference", "Trap / Phonk"}));
    // Index 2 is Hip-Hop, the first item after Automatic and General, so the separator sets those
    // two apart from the genres.
    EXPECT_TRUE(desk.aiGenreItems().at(2).toMap()["separator"].toBool());

    // Empty text switches AI Tune off again by clearing the route's scope.
    desk.setAITuneScope(QString());
    EXPECT_EQ(store->route(id)->aiTuneScope, std::nullopt);
}

TEST_F(ToneDeskModelTest, TrimPreviewIsHeardOnlyAndTheCommitIsStored) {
    // The preview goes to the route's DSP chain, so audio has to run before there is a chain to
    // look at.
    store->startAudio(id, false);
    desk.previewTrim(-6);
    EXPECT_EQ(store->dspChain(id)->outputTrimDb(), -6);
    // While previewing, chain and route differ: -6 is heard and the stored trim is still 0. Only
    // the commit changes the route.
    EXPECT_EQ(store->route(id)->outputTrimDb, 0);
    desk.commitTrim(-5.25);
    // The commit keeps -5.25 in full and does not round it to the one decimal of the readout. The
    // value is exact in binary, so comparing for equality is sound.
    EXPECT_EQ(store->route(id)->outputTrimDb, -5.25);
    EXPECT_EQ(desk.outputTrimDb(), -5.25);

    EXPECT_EQ(desk.muteTooltip(), "Mute route");
    desk.toggleMute();
    // The mute state is checked in the route itself, so the desk's button and the store cannot
    // drift apart unnoticed.
    EXPECT_TRUE(store->route(id)->isMuted);
    EXPECT_EQ(desk.muteIcon(), "speaker.slash.fill");
    desk.toggleMute();
    EXPECT_FALSE(desk.isMuted());
}

TEST_F(ToneDeskModelTest, CurveFollowsTheEditedChannel) {
    // Makes sure that there are coefficients to compare; two empty lists would be equal and say
    // nothing about the curve.
    ASSERT_EQ(desk.customCoefficients().size(), 50);
    const QVariantList flat = desk.customCoefficients();
    store->setBandGain(6, 3, id);
    // Lets the desk take in the store's change through the event loop before the curve is read.
    QCoreApplication::processEvents();
    const QVariantList master = desk.customCoefficients();
    EXPECT_NE(master, flat);
    // Gives channel 1 the opposite gain, -6 against +6, on the same band 3, so that its curve must
    // differ from the master's.
    store->setChannelBandGain(-6, 3, 1, id);
    QCoreApplication::processEvents();
    desk.setEditingChannel(1);
    EXPECT_NE(desk.customCoefficients(), master);
    // With -1 the desk goes back to the master curve. It has to equal the copy taken before the
    // channel edit, which shows that the edit left the master alone.
    desk.setEditingChannel(-1);
    EXPECT_EQ(desk.customCoefficients(), master);
}

}  // namespace
}  // namespace sorvane::testing
