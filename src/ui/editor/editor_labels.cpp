// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/editor_labels.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextBoundaryFinder>

#include "core/audio/process_category.h"
#include "core/recommendation/recommendation_rule_engine.h"
#include "ui/editor/editor_formats.h"

namespace sorvane::editor_labels {

namespace {

// The labels belong to the editor panel's translations.
QString translated(const char* text) {
    // The text arrives as a variable, which Qt's string extraction cannot read, so callers wrap
    // each literal in QT_TRANSLATE_NOOP with this same context.
    return QCoreApplication::translate("EditorPanel", text);
}

// Where each of the text's first `count` user-perceived characters ends, in code units.
qsizetype graphemeEnd(const QString& text, int count) {
    // A character may span several code units: for "e" plus a combining accent, a count of 1 gives
    // 2. Cutting at a plain index could split such a pair.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        // The text has fewer characters than asked for. Callers must rule out or handle the -1,
        // because QString::left() takes a negative length as the whole string.
        if (next < 0) return -1;
        end = next;
    }
    return end;
}

int graphemeCount(const QString& text) {
    // The finder starts at position 0 and that start is not counted, so "ab" stops at 1 and 2 and
    // gives 2, and an empty text gives 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() >= 0) ++count;
    return count;
}

}  // namespace

InterfaceAccent routeAccent(const AppRoute& route, bool safetyCeilingActive) {
    // The order of the tests is the priority: a lost or blocked route shows as an error even while
    // it is also in stereo fallback or under the ceiling.
    if (route.health == RouteHealth::lost || route.health == RouteHealth::blocked) return InterfaceAccent::error;
    // Stereo capture counts as a fallback only when the output has at least three channels; on a
    // two-channel output nothing is lost and the later tests decide.
    if (route.lastCaptureMode == RouteCaptureMode::stereoFallback && route.effectiveOutputChannelCount >= 3)
        return InterfaceAccent::fallback;
    // Tested before the health switch, so an active or verified route under the ceiling does not
    // show as live.
    if (safetyCeilingActive) return InterfaceAccent::ceiling;
    switch (route.health) {
        case RouteHealth::idle:
            return InterfaceAccent::neutral;
        case RouteHealth::active:
        case RouteHealth::verified:
            return InterfaceAccent::live;
        // Every health value not named above, including one added to the enum later, ends up as a
        // warning.
        default:
            return InterfaceAccent::warning;
    }
}

QColor headerAccent(InterfaceAccent accent, const QColor& themeAccent) {
    return accent == InterfaceAccent::neutral ? themeAccent : interfaceAccentColor(accent);
}

QString routeGlyph(const QString& displayName) {
    const qsizetype end = graphemeEnd(displayName, 1);
    // An empty name gives -1 here, which left() would not treat as "nothing", hence the explicit
    // empty result.
    return end <= 0 ? QString() : displayName.left(end);
}

QString routeSubtitle(const AppRoute& route) {
    if (ProcessCategory::isWebApp(route.bundleID)) return translated(QT_TRANSLATE_NOOP("EditorPanel", "web app"));
    return QString::fromStdString(route.bundleID);
}

QString defaultOutputName(const std::vector<OutputDeviceInfo>& devices) {
    for (const OutputDeviceInfo& device : devices)
        if (device.isDefault) return QString::fromStdString(device.name);
    return translated(QT_TRANSLATE_NOOP("EditorPanel", "System Default"));
}

QString multichannelLabel(bool supported, bool enabled) {
    // Device support outranks the setting: an enabled switch on a stereo-only output still reads
    // "STEREO DEVICE".
    if (!supported) return translated(QT_TRANSLATE_NOOP("EditorPanel", "STEREO DEVICE"));
    return enabled ? translated(QT_TRANSLATE_NOOP("EditorPanel", "WIDE STREAM"))
                   : translated(QT_TRANSLATE_NOOP("EditorPanel", "STEREO PATH"));
}

QString multichannelTooltip(bool supported) {
    if (!supported)
        return translated(QT_TRANSLATE_NOOP(
            "EditorPanel", "This output only offers a stereo stream, so multichannel routing has nothing to switch."));
    return translated(QT_TRANSLATE_NOOP(
        "EditorPanel",
        "On: Zephra opens the widest stream this output offers and runs the EQ on every channel. Off: a "
        "2-channel path — 5.1/7.1 sources are downmixed with the standard spatial matrix and the DSP does far "
        "less work."));
}

QString aiTuneChipLabel(const std::optional<RecommendationScope>& scope) {
    if (!scope) return translated(QT_TRANSLATE_NOOP("EditorPanel", "AI OFF"));
    // Any scope other than song reads as taste, so a new scope needs its own case here.
    return *scope == RecommendationScope::song ? translated(QT_TRANSLATE_NOOP("EditorPanel", "AI\u00B7SONG"))
                                               : translated(QT_TRANSLATE_NOOP("EditorPanel", "AI\u00B7TASTE"));
}

QString aiGenrePreferenceLabel(const std::optional<GenrePreset>& genre) {
    if (!genre) return translated(QT_TRANSLATE_NOOP("EditorPanel", "Automatic"));
    // The flat preset gets its own wording in this list instead of its display name.
    if (*genre == GenrePreset::flat) return translated(QT_TRANSLATE_NOOP("EditorPanel", "General"));
    const std::string_view name = displayName(*genre);
    // A string_view need not end in a null character, so the length is passed along.
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QString aiRationaleSummary(const std::vector<BandRecommendation>& recommendations) {
    QStringList lines;
    for (const BandRecommendation& recommendation : recommendations) {
        // Reuses the trim format, so a gain of 2 reads "+2.0 dB" with the interface's decimal
        // mark.
        lines << QString::fromStdString(RecommendationRuleEngine::bandName(recommendation.bandIndex)) +
                     QStringLiteral(": ") + editor_formats::trimReadout(recommendation.gainDb) + QStringLiteral(" — ") +
                     QString::fromStdString(recommendation.rationale);
    }
    // Joining puts a break only between lines, so there is no trailing newline.
    return lines.join(u'\n');
}

QString abbreviate(const QString& text, int limit) {
    // A limit below 1 means no cutting. Past this line the text has more characters than the
    // limit, so graphemeEnd() cannot return -1 below.
    if (limit < 1 || graphemeCount(text) <= limit) return text;
    // One place is kept for the ellipsis: "ABCDEF" with a limit of 4 becomes "ABC…", and a limit
    // of 1 leaves the ellipsis alone.
    return text.left(graphemeEnd(text, limit - 1)) + QChar(0x2026);
}

}  // namespace sorvane::editor_labels
