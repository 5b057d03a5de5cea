// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>

#include "core/dsp/biquad_coefficients.h"
#include "route_store_fixture.h"
#include "support/temporary_folder.h"

namespace sorvane::testing {
namespace {

// A parametric EQ text file as headphone measurement projects publish them.
constexpr const char* studioPhonesEQ = "Preamp: -6.1 dB\n"
                                       "Filter 1: ON LSC Fc 105 Hz Gain 5.5 dB Q 0.70\n"
                                       "Filter 2: ON PK Fc 180 Hz Gain -3.2 dB Q 0.60\n"
                                       "Filter 3: ON PK Fc 2400 Hz Gain 4.0 dB Q 1.80\n"
                                       "Filter 4: ON HSC Fc 10000 Hz Gain -2.5 dB Q 0.70\n";

// Checks how presets and readouts of the route store behave on a route. The tests write EQ text
// files with write(), let the store import them, apply or save presets, and then read the result
// back from the route record, the DSP chain and the preset library. Presets without filters are
// built by flatPreset() instead of being imported. A further test compares signal snapshots and
// filter coefficients with the state of the route before and after audio starts.
class RouteStorePresetsTest : public RouteStoreFixture {
protected:
    // The stream is a temporary, so the file is flushed and closed before the path is returned and
    // the store can read it at once. Binary mode keeps the bytes as given, which the exact size
    // and the Latin-1 byte in the refusal table rely on.
    std::filesystem::path write(const std::string& name, const std::string& contents) {
        const auto file = folder.path() / name;
        std::ofstream(file, std::ios::binary) << contents;
        return file;
    }
    // The preset has an empty filter list, the rock genre and a trim of 1.5 dB, so applying it
    // over an imported tuning must clear or replace each of these. Gains are passed on unlimited,
    // which lets a test hand in +15 dB.
    static EQPreset flatPreset(std::vector<double> gains, std::optional<std::string> correctionID = std::nullopt) {
        return EQPreset(support::Uuid::random(), "Flat", support::Date(1000), std::move(gains), GenrePreset::rock,
                        std::move(correctionID), 1.5, {}, 0);
    }

    TemporaryFolder folder;
};

TEST_F(RouteStorePresetsTest, SavingARouteKeepsItsImportedEQSoApplyingItBackRestoresTheTuning) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    const auto imported = store->importEQFile(write("Studio Phones.txt", studioPhonesEQ));
    // An assertion that stops the test, because the lines below dereference the optional preset.
    ASSERT_TRUE(imported.preset) << imported.error.toStdString();
    EXPECT_EQ(store->route(id)->importedParametricFilters.size(), 0u) << "an import is saved, not applied";

    store->applyPreset(*imported.preset, id);
    store->setBandGain(4, 2, id);
    // Moves the test clock on by one minute before saving, so the new preset is later than the
    // imported one. front() below must return the preset just saved.
    now = support::Date(now.secondsSince2001() + 60);
    store->saveCurrentAsPreset("Mine", id);
    const EQPreset mine = store->presetLibrary()->presets().front();
    EXPECT_EQ(mine.name, "Mine");
    EXPECT_EQ(mine.parametricFilters, imported.preset->parametricFilters);
    EXPECT_EQ(mine.parametricPreampDb, -6.1);
    EXPECT_EQ(mine.outputTrimDb, -3);
    EXPECT_EQ(mine.bandGains[2], 4);

    // One preset covers several rules at once: it has no filters, a gain above the limit and a
    // correction ID that cannot be found.
    store->applyPreset(flatPreset({15, 0, 0, 0, 0, 0, 0, 0, 0, 0}, std::string("not.in.catalog")), id);
    auto record = *store->route(id);
    EXPECT_TRUE(record.importedParametricFilters.empty());
    EXPECT_FALSE(record.importedProfileName);
    // The record and the DSP chain hold the filters separately, so both are checked for being
    // cleared.
    EXPECT_FALSE(store->dspChain(id)->userParametricEQ().profile());
    EXPECT_EQ(record.customEQBands[0].gainDb, 12) << "+15 dB is limited";
    EXPECT_EQ(record.customEQBands[2].gainDb, 0);
    EXPECT_EQ(record.selectedGenre, GenrePreset::rock);
    EXPECT_EQ(record.outputTrimDb, 1.5);
    EXPECT_FALSE(record.correctionProfileID) << "an unknown correction is removed";
    EXPECT_FALSE(record.correctionBypassed);

    store->applyPreset(mine, id);
    record = *store->route(id);
    EXPECT_EQ(record.importedParametricFilters, imported.preset->parametricFilters);
    // The profile takes the name of the preset that was applied, "Mine", not that of the file the
    // filters first came from.
    EXPECT_EQ(record.importedProfileName, "Mine");
    EXPECT_EQ(record.customEQBands[2].gainDb, 4);
    ASSERT_TRUE(store->dspChain(id)->userParametricEQ().profile());
    EXPECT_EQ(store->dspChain(id)->userParametricEQ().profile()->filters, imported.preset->parametricFilters);
}

// On a running route a preset does not jump to its gains: the record still shows 0 dB right after
// applyPreset() and the meter ticks move it. The test above, whose route never starts audio, sees
// the new gains at once.
TEST_F(RouteStorePresetsTest, ApplyingAPresetToALiveRouteGlidesTheBands) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    store->startAudio(id, false);
    store->applyPreset(flatPreset({6, 0, 0, 0, 0, 0, 0, 0, 0, -6}), id);
    EXPECT_EQ(store->route(id)->customEQBands[0].gainDb, 0);
    EXPECT_DOUBLE_EQ(store->meterTimerInterval(), 1.0 / 30);
    // The uptime clock is moved by hand before each tick, by the same 1/30 s as the timer
    // interval. Eight ticks make about 0.27 s, by which time the bands must stand exactly at +6
    // and -6 dB.
    for (int tick = 0; tick < 8; ++tick) {
        uptime += 1.0 / 30;
        store->meterTickBody();
    }
    EXPECT_EQ(store->route(id)->customEQBands[0].gainDb, 6);
    EXPECT_EQ(store->route(id)->customEQBands[9].gainDb, -6);
}

TEST_F(RouteStorePresetsTest, ImportingReportsWhyAFileIsRefusedAndSavesNothing) {
    auto store = makeStore();
    int changes = 0;
    // Counts the change signals. The good import accounts for one, so a higher count at the end
    // would mean that a refused file had touched the library.
    QObject::connect(store->presetLibrary(), &PresetLibrary::presetsChanged, [&] { ++changes; });
    const auto good = store->importEQFile(write("Good.txt", studioPhonesEQ));
    ASSERT_TRUE(good.preset);
    // The preset is named after the file without its extension: Good.txt becomes "Good".
    EXPECT_EQ(good.preset->name, "Good");
    EXPECT_EQ(changes, 1);
    struct Row {
        const char* label;
        std::filesystem::path file;
    };
    // The large file is one byte over the limit, 1048577 bytes. The Latin-1 file holds the same
    // filters as the good one, so its byte 0xF6, which cannot occur in UTF-8, is the reason for
    // the refusal. The last path is never written.
    const Row rows[] = {
        {"larger than 1 MiB", write("Large.txt", std::string(1024 * 1024 + 1, '#'))},
        {"no filter line", write("Empty.txt", "Preamp: -1 dB\n")},
        {"not UTF-8", write("Latin1.txt", std::string("# Kopfh\xf6rer\n") + studioPhonesEQ)},
        {"missing", folder.path() / "absent.txt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const auto result = store->importEQFile(row.file);
        EXPECT_FALSE(result.preset);
        EXPECT_FALSE(result.error.isEmpty());
    }
    EXPECT_EQ(store->presetLibrary()->presets().size(), 1u);
    EXPECT_EQ(changes, 1);
}

TEST_F(RouteStorePresetsTest, ReadoutsDescribeUnknownApplicationAndPlayerRoutes) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto app = addRouteFor(*store, "org.example.Player");
    store->addLocalPlayerRoute();
    // Adding the player route also selects it, which is how the test learns its ID.
    const auto player = *store->selectedRouteID();

    // A random ID belongs to no route. The readouts answer with a fixed snapshot or an empty list
    // instead of failing.
    EXPECT_EQ(store->signalSnapshot(support::Uuid::random()), RouteSignalSnapshot::unknownRoute());
    EXPECT_TRUE(store->customCoefficients(support::Uuid::random(), 0).empty());
    EXPECT_TRUE(store->correctionCoefficients(support::Uuid::random()).empty());

    const auto idleApp = store->signalSnapshot(app);
    EXPECT_FALSE(idleApp.isLive);
    EXPECT_FALSE(idleApp.inSampleRate);
    EXPECT_FALSE(idleApp.isFallback) << "a route that never ran did not fall back";

    store->startAudio(app, false);
    const auto liveApp = store->signalSnapshot(app);
    EXPECT_TRUE(liveApp.isLive);
    EXPECT_EQ(liveApp.inChannels, 2);
    EXPECT_EQ(liveApp.inSampleRate, 48000);
    EXPECT_EQ(liveApp.outSampleRate, liveApp.inSampleRate);
    // Codec and bit depth stay empty for an application route even while it is live.
    EXPECT_FALSE(liveApp.inCodec);
    EXPECT_FALSE(liveApp.inBitDepth);

    const auto idlePlayer = store->signalSnapshot(player);
    EXPECT_FALSE(idlePlayer.isLive);
    EXPECT_FALSE(idlePlayer.inChannels);
    EXPECT_FALSE(idlePlayer.inCodec);

    // The arguments are gain, band and channel. Band 5 first gets 10 dB for the whole route and
    // then 11 dB on channel 1 alone, so channel 0 must still be drawn with 10 dB.
    store->setBandGain(10, 5, app);
    store->setChannelBandGain(11, 5, 1, app);
    store->setChannelBandGain(14, 4, 1, app);
    const auto sections = store->customCoefficients(app, 1);
    // One section for each of the ten bands. The check stops the test on failure because index 5
    // is read next.
    ASSERT_EQ(sections.size(), 10u);
    const auto band = store->route(app)->customEQBands[5];  // a copy: route() returns a temporary
    EXPECT_EQ(sections[5], BiquadCoefficients::designSafe(BiquadKind::peaking, 48000, band.frequencyHz, 11, band.q));
    EXPECT_EQ(store->customCoefficients(app, 0)[5],
              BiquadCoefficients::designSafe(BiquadKind::peaking, 48000, band.frequencyHz, 10, band.q));

    EXPECT_TRUE(store->correctionCoefficients(app).empty());
    store->addCorrectionProfile(
        HeadphoneProfile("p1", "Phones", "Test", std::nullopt, HeadphoneProfile::ProfileType::parametric, -2,
                         {ParametricFilterSpec(ParametricFilterSpec::Shape::peaking, 1000, 3, 1),
                          ParametricFilterSpec(ParametricFilterSpec::Shape::highShelf, 8000, -2, 0.7)},
                         std::nullopt, std::nullopt, std::nullopt, false),
        app);
    // The profile has a peaking and a high shelf filter, and each yields one section.
    EXPECT_EQ(store->correctionCoefficients(app).size(), 2u);
    store->toggleCorrectionBypass(app);
    EXPECT_TRUE(store->correctionCoefficients(app).empty()) << "a bypassed correction draws nothing";
}

}  // namespace
}  // namespace sorvane::testing
