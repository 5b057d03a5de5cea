// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/preset_tuning.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

using Shape = ParametricFilterSpec::Shape;

// Checks the two conversions around a preset: parametricProfile turns its parametric filters into
// a headphone profile, and fromRoute captures the tuning of a route as a new preset. Both tests
// use this list, whose two filters differ in every field, so a lost, swapped or altered filter
// shows up.
const std::vector<ParametricFilterSpec> filters{{Shape::lowShelf, 105, 4.5, 0.7}, {Shape::peaking, 3000, -2, 2}};

TEST(PresetTuning, ThePresetsParametricEqLoadsAsAnImportedProfile) {
    const EQPreset preset(*support::Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"), "Studio", support::Date(1),
                          std::vector<double>(10, 0.0), GenrePreset::flat, std::nullopt, -3.0, filters, -6.1);
    const HeadphoneProfile profile = PresetTuning::parametricProfile(preset);
    // The profile's id is built from the preset's own, so the same preset gives the same id each
    // time. The UUID is parsed from lower case but written in upper case, which matters wherever
    // ids are compared as text.
    EXPECT_EQ(profile.id, "preset.E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(profile.modelName, "Studio");
    EXPECT_EQ(profile.sourceProject, "Imported preset");
    EXPECT_EQ(profile.type, HeadphoneProfile::ProfileType::parametric);
    EXPECT_EQ(profile.preampDb, -6.1);
    EXPECT_EQ(profile.filters, filters);
    // One of these fields being set is enough to fail the check, as an imported preset has no
    // measurement or download behind it.
    EXPECT_FALSE(profile.measurementProvider || profile.sourceURL || profile.downloadTimestamp || profile.wearStyle);
    EXPECT_FALSE(profile.isFeatured);
}

TEST(PresetTuning, SavingARouteKeepsItsTuningIncludingTheImportedParametricEq) {
    AppRoute route(support::Uuid::random(), "org.videolan.VLC", "VLC", std::nullopt, std::nullopt);
    // Gives the ten bands the gains -4 to 5, all different, so a band that is skipped or out of
    // place changes the result.
    for (std::size_t i = 0; i < route.customEQBands.size(); ++i) route.customEQBands[i].gainDb = double(i) - 4;
    route.selectedGenre = GenrePreset::acoustic;
    route.outputTrimDb = -1.5;
    route.importedProfileName = "Studio";
    route.importedParametricFilters = filters;
    route.importedParametricPreampDb = -6.1;

    // The correction id comes from the caller and ends up in the preset although the route itself
    // has none set. The name is the caller's too, not the imported profile's "Studio".
    const EQPreset preset = PresetTuning::fromRoute(route, "Evening", support::Date(42), "catalog.hd600");
    EXPECT_EQ(preset.name, "Evening");
    EXPECT_EQ(preset.createdAt, support::Date(42));
    EXPECT_EQ(preset.bandGains, (std::vector<double>{-4, -3, -2, -1, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(preset.selectedGenre, GenrePreset::acoustic);
    EXPECT_EQ(preset.correctionProfileID, "catalog.hd600");
    EXPECT_EQ(preset.outputTrimDb, -1.5);
    EXPECT_EQ(preset.parametricFilters, filters);
    EXPECT_EQ(preset.parametricPreampDb, -6.1);
    // Saving the same route again with the same name and date still makes a separate preset.
    EXPECT_NE(PresetTuning::fromRoute(route, "Evening", support::Date(42), std::nullopt).id, preset.id);
}

}  // namespace
}  // namespace sorvane
