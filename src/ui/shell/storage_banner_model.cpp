// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/storage_banner_model.h"

#include "core/recommendation/song_memory_store.h"
#include "core/support/user_defaults.h"
#include "ui/engagement/retention_controller.h"
#include "ui/store/route_store.h"

namespace sorvane {
namespace {

// Turns the file states of three stores and a report of left-out records into the banner's
// sentences. The sources are callables, either built by setStore around the store or handed in
// directly. A timer, running while at least one file source is set, calls refresh, which asks each
// source, lets the describe overloads append their sentences and signals only when the outcome
// differs. A dismissal remembers the list shown, so the banner returns once the list changes or
// changes are being lost.
QString shown(const std::optional<std::filesystem::path>& path) {
    return path ? QString::fromStdString(path->string()) : QString();
}

// The sentences for one store; each takes the file's path.
struct Sentences {
    // Used when writing is refused; %1 is the store's own file.
    const char* unreadable;
    const char* notSaved;
    // Here %1 is the kept copy, not the store's own file.
    const char* damagedCopy;
};

// The macro only marks the texts for translation and leaves them in English; sentence() looks them
// up later. The initializers are positional, so they must keep the order of the fields.
const Sentences settingsSentences{
    QT_TRANSLATE_NOOP("sorvane::StorageBannerModel",
                      "The settings file %1 could not be read, so it is left untouched. Changes you make now will "
                      "not be kept."),
    QT_TRANSLATE_NOOP("sorvane::StorageBannerModel",
                      "Settings could not be saved to %1. Changes you make now will be lost when Zephra quits."),
    QT_TRANSLATE_NOOP("sorvane::StorageBannerModel",
                      "Some settings could not be read and were reset. The original file was kept as %1."),
};

const Sentences songMemorySentences{
    QT_TRANSLATE_NOOP("sorvane::StorageBannerModel",
                      "The song memory file %1 could not be read, so it is left untouched. What Zephra learns "
                      "about songs now will not be kept."),
    QT_TRANSLATE_NOOP("sorvane::StorageBannerModel",
                      "Song memory could not be saved to %1. What Zephra learns about songs now will be lost when it "
                      "quits."),
    QT_TRANSLATE_NOOP("sorvane::StorageBannerModel",
                      "Some song memories could not be read and were left out. The original file was kept as %1."),
};

const Sentences analyticsQueueSentences{
    QT_TRANSLATE_NOOP("sorvane::StorageBannerModel",
                      "The anonymous usage data file %1 could not be read, so it is left untouched. Usage data not "
                      "sent before Zephra quits will be lost."),
    QT_TRANSLATE_NOOP("sorvane::StorageBannerModel",
                      "Anonymous usage data could not be saved to %1. Usage data not sent before Zephra quits will be "
                      "lost."),
    QT_TRANSLATE_NOOP("sorvane::StorageBannerModel",
                      "Some anonymous usage data could not be read and was left out. The original file was kept as "
                      "%1."),
};

// Translates at the time of the call, so a table built at program start still follows the
// translator installed by then. The lookup finds only texts marked with this class's context.
QString sentence(const char* english) {
    return StorageBannerModel::tr(english);
}

// The sentences for one kind of record: left out with the names of those lost (%1) and the backup
// entry (%2), and left out without names (%1, the backup entry).
struct RecordSentences {
    // Takes two arguments, the names and then the entry, while the unnamed text has the entry as
    // %1.
    const char* named;
    const char* unnamed;
};

const RecordSentences routeSentences{
    QT_TRANSLATE_NOOP("sorvane::StorageBannerModel",
                      "Some routes could not be read and were left out: %1. What was stored is kept in the settings as "
                      "%2."),
    QT_TRANSLATE_NOOP(
        "sorvane::StorageBannerModel",
        "Some routes could not be read and were left out. What was stored is kept in the settings as %1."),
};
const RecordSentences presetSentences{
    QT_TRANSLATE_NOOP("sorvane::StorageBannerModel",
                      "Some presets could not be read and were left out: %1. What was stored is kept in the settings "
                      "as %2."),
    QT_TRANSLATE_NOOP("sorvane::StorageBannerModel",
                      "Some presets could not be read and were left out. What was stored is kept in the settings as "
                      "%1."),
};
const RecordSentences layoutSentences{
    QT_TRANSLATE_NOOP("sorvane::StorageBannerModel",
                      "Some layouts could not be read and were left out: %1. What was stored is kept in the settings "
                      "as %2."),
    QT_TRANSLATE_NOOP("sorvane::StorageBannerModel",
                      "Some layouts could not be read and were left out. What was stored is kept in the settings as "
                      "%1."),
};
const RecordSentences placeSentences{
    QT_TRANSLATE_NOOP("sorvane::StorageBannerModel",
                      "Some places could not be read and were left out: %1. What was stored is kept in the settings as "
                      "%2."),
    QT_TRANSLATE_NOOP("sorvane::StorageBannerModel",
                      "Some places could not be read and were left out. What was stored is kept in the settings as "
                      "%1."),
};

// Appends the sentence for one kind of record left out, if any.
void describe(const std::optional<std::string>& backupKey, const std::vector<std::string>& lostNames,
              const RecordSentences& sentences, QStringList& details) {
    // The backup key alone decides whether there was a loss; names without a key add nothing.
    if (!backupKey) return;
    const QString entry = QString::fromStdString(*backupKey);
    if (lostNames.empty()) {
        details.append(sentence(sentences.unnamed).arg(entry));
        return;
    }
    QStringList names;
    for (const std::string& name : lostNames) names.append(QString::fromStdString(name));
    // Both values go into one arg call, which fills the markers in a single pass. With chained
    // calls, a route named "Desk %2" would have the entry put into its name.
    details.append(sentence(sentences.named).arg(names.join(QStringLiteral(", ")), entry));
}

// Appends one sentence per kind of record that was left out, naming the settings entry that keeps
// what was stored and the records lost where their names could be read.
void describe(const StoredRecordLosses& losses, QStringList& details) {
    describe(losses.routesBackupKey, losses.lostRouteNames, routeSentences, details);
    describe(losses.presetsBackupKey, losses.lostPresetNames, presetSentences, details);
    describe(losses.layoutsBackupKey, losses.lostLayoutNames, layoutSentences, details);
    describe(losses.placesBackupKey, losses.lostPlaceNames, placeSentences, details);
}

// Appends what the user must know about one store; true when its changes are not being kept.
bool describe(const StoredFileState& state, const Sentences& sentences, QStringList& details) {
    // A refusal comes first and ends the report, so a damaged copy or save error of the same store
    // is not mentioned beside it.
    if (state.writeRefusal) {
        details.append(sentence(sentences.unreadable).arg(shown(state.file)));
        return true;
    }
    // A damaged copy alone does not count as losing changes, so the result stays false and the
    // banner can be dismissed. Together with a save error it gives two sentences, this one first,
    // and the result is true.
    if (state.damagedCopy) details.append(sentence(sentences.damagedCopy).arg(shown(state.damagedCopy)));
    if (state.lastSaveError) {
        details.append(sentence(sentences.notSaved).arg(shown(state.file)));
        return true;
    }
    return false;
}

}  // namespace

StoredFileState storedFileStateOf(const support::UserDefaults& settings) {
    return {settings.file(), settings.writeRefusal(), settings.lastSaveError(), settings.damagedCopy()};
}

StoredFileState storedFileStateOf(const SongMemoryStore& songMemory) {
    return {songMemory.fileLocation(), songMemory.writeRefusal(), songMemory.lastSaveError(), songMemory.damagedCopy()};
}

StorageBannerModel::StorageBannerModel(QObject* parent) : QObject(parent) {
    // Sets the interval only; setSources starts and stops the timer.
    refreshTimer_.setInterval(refreshIntervalMs);
    connect(&refreshTimer_, &QTimer::timeout, this, &StorageBannerModel::refresh);
}

void StorageBannerModel::setStore(RouteStore* store) {
    if (store == store_) return;
    store_ = store;
    emit storeChanged();
    if (!store) {
        // Empty sources clear the old store's sentences, and the setSources call also stops the
        // timer.
        setRecordSource({});
        setSources({}, {}, {});
        return;
    }
    // A store destroyed before the banner reads as no state on the next refresh, not as a dangling pointer.
    const QPointer<RouteStore> live = store;
    // Assigned directly rather than through setRecordSource, which would refresh at once and mix
    // the new store's records with the previous file sources. The setSources call below refreshes
    // once for all four.
    records_ = [live] { return live ? std::optional(live->recordLosses()) : std::nullopt; };
    setSources([live] { return live ? std::optional(storedFileStateOf(live->defaults())) : std::nullopt; },
               [live] { return live ? std::optional(storedFileStateOf(live->aiTune().songMemories())) : std::nullopt; },
               [live] { return live ? std::optional(live->retention().analyticsQueueFileState()) : std::nullopt; });
}

void StorageBannerModel::setRecordSource(RecordSource records) {
    records_ = std::move(records);
    refresh();
}

void StorageBannerModel::setSources(Source settings, Source songMemory, Source analyticsQueue) {
    settings_ = std::move(settings);
    songMemory_ = std::move(songMemory);
    analyticsQueue_ = std::move(analyticsQueue);
    // Only the file sources keep the timer running; a record source is read whenever refresh runs,
    // but does not start it.
    if (settings_ || songMemory_ || analyticsQueue_) {
        refreshTimer_.start();
    } else {
        refreshTimer_.stop();
    }
    // Shows the new state at once instead of after the first interval, and clears the banner when
    // the sources were emptied.
    refresh();
}

QString StorageBannerModel::title() const {
    return changesLost_ ? tr("Changes are not being saved") : tr("Some saved data could not be read");
}

void StorageBannerModel::refresh() {
    QStringList details;
    bool lost = false;
    // The pairs hold references, so neither the callables nor the sentence tables are copied on
    // each refresh.
    const std::pair<const Source&, const Sentences&> stores[] = {
        {settings_, settingsSentences}, {songMemory_, songMemorySentences}, {analyticsQueue_, analyticsQueueSentences}};
    for (const auto& [source, sentences] : stores) {
        // describe stands left of the || so that it runs for each store that answers. The other
        // way round, a refused settings file would set lost and the song memory's sentences would
        // never be appended.
        if (const auto state = source ? source() : std::nullopt) lost = describe(*state, sentences, details) || lost;
    }
    // Left-out records add sentences but leave lost as it is, so on their own they give the milder
    // title.
    if (const auto losses = records_ ? records_() : std::nullopt) describe(*losses, details);
    // The timer comes here every two seconds; without this check each tick would notify the
    // bindings although nothing changed.
    if (details == details_ && lost == changesLost_) return;
    details_ = details;
    changesLost_ = lost;
    emit changed();
}

void StorageBannerModel::dismiss() {
    if (changesLost_ || dismissed_ == details_) return;
    // Keeps the whole list, not single sentences: after dismissing [A], a refresh giving [A, B]
    // shows both again, and a return to [A] is hidden.
    dismissed_ = details_;
    emit changed();
}

}  // namespace sorvane
