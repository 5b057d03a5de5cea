// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/genre_theme.h"

namespace sorvane {

namespace {

// Defines ten fixed looks, each a function-local static built on its first call and handed out by
// const reference, so callers may keep the reference for as long as the program runs. The small
// helpers here only shorten the colour tables. A preset is turned into a look by a switch, and a
// text id is found by running the listed presets through that same switch and comparing ids. Both
// routes end in the flat look when nothing fits, so a caller gets a usable theme without checking
// for failure.
QColor rgb(double r, double g, double b, double opacity = 1.0) {
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                            static_cast<float>(opacity));
}

GenreThemeGlow glow(QColor color, double x, double y, double radius) {
    return {color, QPointF(x, y), radius};
}

}  // namespace

// Copies the shared flat theme. flat() has to build its object with the six-argument constructor,
// because going through this one would re-enter the initialisation of its own static.
GenreTheme::GenreTheme() : GenreTheme(flat()) {}

GenreTheme::GenreTheme(QString id, bool isGlass, QColor base, QList<Glow> glows, Motif motif, QColor accent)
    : id_(std::move(id)), isGlass_(isGlass), base_(base), glows_(std::move(glows)), motif_(motif), accent_(accent) {}

// Base, glows and motif are left blank because HUDPanelBackground paints its glass coat from its
// own colours and reads none of the three.
const GenreTheme& GenreTheme::flat() {
    static const GenreTheme theme(QStringLiteral("flat"), true, QColor(Qt::transparent), {}, Motif::none,
                                  rgb(0.8, 0.83, 0.88));
    return theme;
}

// Glow centres scale with the panel but radii do not: on a 1000 by 700 panel the first light sits
// at (220, 70) and still reaches 680 points.
const GenreTheme& GenreTheme::reference() {
    static const GenreTheme theme(
        QStringLiteral("reference"), false, rgb(0.088, 0.094, 0.104),
        {glow(rgb(0.36, 0.4, 0.46, 0.3), 0.22, 0.1, 680), glow(rgb(0.3, 0.42, 0.48, 0.16), 0.9, 0.92, 640)},
        Motif::calibration, rgb(0.64, 0.71, 0.79));
    return theme;
}

// Glows are painted in list order, so the pink light near the middle lies over the violet and cyan
// ones where they overlap. Reordering the list changes the blend.
const GenreTheme& GenreTheme::edm() {
    static const GenreTheme theme(QStringLiteral("edm"), false, rgb(0.052, 0.048, 0.096),
                                  {glow(rgb(0.44, 0.24, 0.86, 0.32), 0.16, 0.94, 720),
                                   glow(rgb(0.14, 0.72, 0.84, 0.22), 0.92, 0.06, 620),
                                   glow(rgb(0.84, 0.2, 0.56, 0.14), 0.62, 0.5, 560)},
                                  Motif::beams, rgb(0.58, 0.56, 0.96));
    return theme;
}

// The id is all lower case, unlike the enumerator, and withId compares case-sensitively: "hiphop"
// finds this theme, "hipHop" gives flat.
const GenreTheme& GenreTheme::hipHop() {
    static const GenreTheme theme(QStringLiteral("hiphop"), false, rgb(0.08, 0.076, 0.084),
                                  {glow(rgb(0.74, 0.55, 0.2, 0.26), 0.12, 0.92, 700),
                                   glow(rgb(0.42, 0.26, 0.58, 0.28), 0.88, 0.08, 620),
                                   glow(rgb(0.7, 0.2, 0.3, 0.15), 0.52, 0.3, 480)},
                                  Motif::vinyl, rgb(0.86, 0.69, 0.36));
    return theme;
}

// beatAccent tests for this id by its text, so renaming it here alone would turn the deep red beat
// colour into the lighter accent.
const GenreTheme& GenreTheme::rock() {
    static const GenreTheme theme(
        QStringLiteral("rock"), false, rgb(0.042, 0.042, 0.048),
        {glow(rgb(0.3, 0.32, 0.37, 0.22), 0.5, 0.02, 640), glow(rgb(0.55, 0.15, 0.09, 0.17), 0.1, 0.96, 660)},
        Motif::skulls, rgb(0.8, 0.42, 0.34));
    return theme;
}

// Four lights, one near each corner: top right, bottom left, top left and bottom right, in
// painting order.
const GenreTheme& GenreTheme::pop() {
    static const GenreTheme theme(
        QStringLiteral("pop"), false, rgb(0.12, 0.1, 0.126),
        {glow(rgb(0.95, 0.44, 0.54, 0.36), 0.86, 0.08, 640), glow(rgb(0.96, 0.66, 0.3, 0.26), 0.1, 0.94, 660),
         glow(rgb(0.36, 0.64, 0.94, 0.26), 0.1, 0.06, 580), glow(rgb(0.66, 0.48, 0.86, 0.2), 0.92, 0.92, 580)},
        Motif::discs, rgb(0.97, 0.56, 0.62));
    return theme;
}

const GenreTheme& GenreTheme::vocal() {
    static const GenreTheme theme(QStringLiteral("vocal"), false, rgb(0.062, 0.024, 0.105),
                                  {glow(rgb(0.98, 0.12, 0.58, 0.4), 0.88, 0.12, 650),
                                   glow(rgb(0.05, 0.82, 0.96, 0.3), 0.08, 0.86, 700),
                                   glow(rgb(0.58, 0.2, 0.98, 0.25), 0.48, 0.48, 560)},
                                  Motif::ripples, rgb(1.0, 0.38, 0.72));
    return theme;
}

const GenreTheme& GenreTheme::acoustic() {
    static const GenreTheme theme(QStringLiteral("acoustic"), false, rgb(0.024, 0.078, 0.064),
                                  {glow(rgb(1.0, 0.58, 0.08, 0.39), 0.12, 0.88, 720),
                                   glow(rgb(0.06, 0.86, 0.48, 0.3), 0.88, 0.08, 640),
                                   glow(rgb(0.98, 0.25, 0.16, 0.18), 0.64, 0.62, 520)},
                                  Motif::grain, rgb(1.0, 0.7, 0.24));
    return theme;
}

// The two right-hand lights overlap: on a 1000 by 700 panel their centres are about 605 points
// apart, well under their summed radii of 1270.
const GenreTheme& GenreTheme::classical() {
    static const GenreTheme theme(QStringLiteral("classical"), false, rgb(0.026, 0.034, 0.122),
                                  {glow(rgb(0.12, 0.3, 1.0, 0.42), 0.12, 0.18, 690),
                                   glow(rgb(1.0, 0.66, 0.1, 0.32), 0.88, 0.08, 590),
                                   glow(rgb(0.82, 0.04, 0.3, 0.26), 0.82, 0.94, 680)},
                                  Motif::staves, rgb(1.0, 0.76, 0.28));
    return theme;
}

const GenreTheme& GenreTheme::trap() {
    static const GenreTheme theme(QStringLiteral("trap"), false, rgb(0.034, 0.018, 0.058),
                                  {glow(rgb(0.63, 1.0, 0.04, 0.34), 0.1, 0.92, 650),
                                   glow(rgb(0.6, 0.1, 1.0, 0.42), 0.9, 0.1, 680),
                                   glow(rgb(1.0, 0.08, 0.22, 0.26), 0.7, 0.78, 540)},
                                  Motif::pulseGrid, rgb(0.72, 1.0, 0.18));
    return theme;
}

// Returns a reference to one of the shared statics, so nothing is copied, and the chosen theme is
// built only when it is first asked for.
const GenreTheme& GenreTheme::matching(std::optional<GenrePreset> preset) {
    // Has to come before the switch, since dereferencing an empty optional is undefined.
    if (!preset) return flat();
    switch (*preset) {
        case GenrePreset::flat:
            return flat();
        case GenrePreset::reference:
            return reference();
        case GenrePreset::edm:
            return edm();
        case GenrePreset::hipHop:
            return hipHop();
        case GenrePreset::rock:
            return rock();
        case GenrePreset::pop:
            return pop();
        case GenrePreset::vocal:
            return vocal();
        case GenrePreset::acoustic:
            return acoustic();
        case GenrePreset::classical:
            return classical();
        case GenrePreset::trap:
            return trap();
    }
    // Reached only by a value outside the enumerators above. With no default label in the switch,
    // a compiler can still warn when a new preset has no case.
    return flat();
}

// Searches in preset order and stops at the first equal id, so ids must stay unique. A theme can
// be found here only if its preset is in allGenrePresets and has its own case in matching.
const GenreTheme& GenreTheme::withId(const QString& id) {
    for (const GenrePreset preset : allGenrePresets) {
        const GenreTheme& theme = matching(preset);
        if (theme.id() == id) return theme;
    }
    return flat();
}

QColor GenreTheme::beatAccent() const {
    // Glass is tested first, so the flat theme gives white and its own accent is not used for the
    // beat.
    if (isGlass_) return QColor(Qt::white);
    if (id_ == QLatin1String("rock")) return rgb(0.78, 0.05, 0.06);
    return accent_;
}

}  // namespace sorvane
