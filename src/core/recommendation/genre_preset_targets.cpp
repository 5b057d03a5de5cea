// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/genre_preset_targets.h"

namespace sorvane {
namespace {

// Looks up ten-band gain tables by genre preset. targetGainCurve gives the full curve and
// signatureLeanDb a gentler one that holds no cuts and peaks at 4 dB. Both return references to
// static constant tables, so a call copies nothing and the reference stays valid while the program
// runs. Presets without a table of their own share zeros.
constexpr TenBandGains zeros{};

}  // namespace

const TenBandGains& targetGainCurve(GenrePreset preset) {
    static constexpr TenBandGains edm{6, 5, 2, -1, -1, 0, 1, 2, 3, 4};
    static constexpr TenBandGains hipHop{6, 5, 3, 0, -1, 1, 1, 1, 2, 2};
    static constexpr TenBandGains rock{2, 3, 2, 1, 0, 1, 3, 4, 3, 2};
    static constexpr TenBandGains pop{3, 3, 1, 0, 0, 2, 3, 3, 2, 3};
    static constexpr TenBandGains vocal{-3, -2, 0, 1, 0, 4, 4, 2, 1, -1};
    static constexpr TenBandGains acoustic{1, 2, 1, 0, 0, 1, 2, 2, 2, 1};
    static constexpr TenBandGains classical{0, 1, 0, 0, 0, 0, 0, 1, 1, 1};
    static constexpr TenBandGains trap{7, 6, 3, -1, -1, 0, 1, 1, 3, 3};
    switch (preset) {
        case GenrePreset::edm:
            return edm;
        case GenrePreset::hipHop:
            return hipHop;
        case GenrePreset::rock:
            return rock;
        case GenrePreset::pop:
            return pop;
        case GenrePreset::vocal:
            return vocal;
        case GenrePreset::acoustic:
            return acoustic;
        case GenrePreset::classical:
            return classical;
        case GenrePreset::trap:
            return trap;
        // Flat and reference break out to the zeros below. Without a default label, compilers can
        // warn when a new preset has no case here.
        case GenrePreset::flat:
        case GenrePreset::reference:
            break;
    }
    return zeros;
}

// These values are independent of the targets: edm's first band leans by 3 dB against a target of
// 6 dB, and an edit to one table leaves the other as it was.
const TenBandGains& signatureLeanDb(GenrePreset preset) {
    static constexpr TenBandGains edm{3, 2, 1, 0, 0, 0, 0, 0, 1, 1};
    static constexpr TenBandGains hipHop{3, 3, 2, 0, 0, 1, 1, 0, 0, 0};
    static constexpr TenBandGains rock{0, 2, 1, 0, 0, 1, 2, 2, 0, 0};
    static constexpr TenBandGains pop{1, 1, 0, 0, 0, 2, 2, 1, 0, 0};
    static constexpr TenBandGains vocal{0, 0, 0, 0, 0, 3, 3, 2, 0, 0};
    static constexpr TenBandGains acoustic{1, 1, 0, 0, 0, 1, 1, 1, 0, 0};
    static constexpr TenBandGains trap{4, 3, 2, 0, 0, 0, 0, 0, 1, 1};
    switch (preset) {
        case GenrePreset::edm:
            return edm;
        case GenrePreset::hipHop:
            return hipHop;
        case GenrePreset::rock:
            return rock;
        case GenrePreset::pop:
            return pop;
        case GenrePreset::vocal:
            return vocal;
        case GenrePreset::acoustic:
            return acoustic;
        case GenrePreset::trap:
            return trap;
        case GenrePreset::flat:
        case GenrePreset::reference:
        // Classical has a target curve but no lean, so it joins the neutral presets here.
        case GenrePreset::classical:
            break;
    }
    return zeros;
}

}  // namespace sorvane
