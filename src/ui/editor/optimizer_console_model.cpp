// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/optimizer_console_model.h"

#include <QCoreApplication>
#include <QVariantMap>

#include "core/recommendation/optimization_interval.h"
#include "core/support/raw_value.h"
#include "ui/system/application_relauncher.h"

namespace sorvane {

namespace {

// Supplies the optimizer console with its counts, interval choices, sweep control and restart
// notice. The counts come from summary_, a copy that refresh() takes from the store, while
// interval, running state and report are read directly from the engine. Accordingly there are two
// signals: summaryChanged() for the copy and stateChanged() for the rest. Rows and lines are
// handed over as maps with fixed string keys, which must stay the same for whoever reads them, and
// a tone word in place of a colour.
QVariantMap line(const QString& label, const QString& value, const QString& tone) {
    return {{QStringLiteral("label"), label}, {QStringLiteral("value"), value}, {QStringLiteral("tone"), tone}};
}

QVariantMap statRow(const QString& label, std::int64_t count, const QString& tone, bool dividerAfter = false) {
    return {{QStringLiteral("label"), label},
            {QStringLiteral("count"), QString::number(static_cast<qint64>(count))},
            {QStringLiteral("tone"), tone},
            {QStringLiteral("dividerAfter"), dividerAfter}};
}

QString count(std::int64_t value) {
    // QString::number ignores the locale, so 12345 appears without a group separator.
    return QString::number(static_cast<qint64>(value));
}

// The interval's label, translated where the console shows it.
QString intervalText(OptimizationInterval interval) {
    // The source text is only known at run time, so Qt's extraction cannot pick it up from this
    // call; the labels have to be marked for the "OptimizerConsole" context where they are
    // written.
    return QCoreApplication::translate("OptimizerConsole", label(interval).c_str());
}

QString brokenTone(std::int64_t broken) {
    // One broken entry is enough for the warning tone; zero stays in the muted one.
    return broken > 0 ? QStringLiteral("warning") : QStringLiteral("secondary");
}

}  // namespace

OptimizerConsoleModel::OptimizerConsoleModel(QObject* parent)
    : QObject(parent), relaunch_([] { return ApplicationRelauncher::shared().relaunch(); }) {}

QVariantList OptimizerConsoleModel::readoutLines(const OptimizationSummary& summary) {
    QVariantList lines{
        line(tr("songs"), tr("%1 tracked").arg(count(summary.totalSongs)), QStringLiteral("primary")),
        line(tr("optimised"), count(summary.optimised), QStringLiteral("accent")),
        line(tr("learning"), count(summary.learning), QStringLiteral("secondary")),
        line(tr("broken"), count(summary.brokenSongs), brokenTone(summary.brokenSongs)),
    };
    // The layouts line appears only when layouts exist, so the list has four or five entries. With
    // 2 broken out of 5 it reads "2 broken / 5".
    if (summary.totalLayouts > 0)
        lines.append(line(tr("layouts"),
                          tr("%1 broken / %2").arg(count(summary.brokenLayouts), count(summary.totalLayouts)),
                          brokenTone(summary.brokenLayouts)));
    return lines;
}

QVariantList OptimizerConsoleModel::statRows(const OptimizationSummary& summary) {
    // Unlike the readout, these five rows are present even at zero. The divider flag on the third
    // row separates the song counts from the layout counts.
    return {
        statRow(tr("Fully optimised"), summary.optimised, QStringLiteral("accent")),
        statRow(tr("Still learning"), summary.learning, QStringLiteral("secondary")),
        statRow(tr("Broken / outdated"), summary.brokenSongs, brokenTone(summary.brokenSongs), true),
        statRow(tr("Saved layouts"), summary.totalLayouts, QStringLiteral("secondary")),
        statRow(tr("Broken layouts"), summary.brokenLayouts, brokenTone(summary.brokenLayouts)),
    };
}

QString OptimizerConsoleModel::coverageNote(const OptimizationSummary& summary) {
    if (summary.totalSongs == 0)
        return tr("No songs learned yet. Play music with AI\u00B7SONG on and the engine builds a per-song profile.");
    return tr("Titles are never stored \u2014 songs are shown as counts only. Learning songs fill in "
              "over repeated plays.");
}

void OptimizerConsoleModel::refresh() {
    // Without a store the counts fall back to an empty summary, so numbers from an earlier store
    // do not linger after a refresh.
    summary_ = store_ ? store_->optimizationSummary() : OptimizationSummary{};
    emit summaryChanged();
}

void OptimizerConsoleModel::runSweep() {
    // A sweep needs both store and engine, and a second request during a running sweep is ignored.
    if (!store_ || !engine_ || engine_->isRunning()) return;
    engine_->runManual(*store_);
    // The copied counts do not follow the store by themselves, so they are read again once
    // runManual() returns.
    refresh();
}

void OptimizerConsoleModel::chooseInterval(const QString& id) {
    // No signal is emitted here: the engine's intervalChanged is forwarded as stateChanged() by
    // the connection made in setOptimizer().
    if (engine_) engine_->setIntervalId(id);
}

void OptimizerConsoleModel::later() {
    if (engine_) engine_->setRecommendsRestart(false);
}

void OptimizerConsoleModel::relaunch() {
    // A relaunch that could not start the new process leaves the notice up with a message rather
    // than closing the desk.
    if (relaunch_()) {
        later();
        return;
    }
    relaunchFailed_ = true;
    // Emitted by hand because the failure flag belongs to this model and no engine signal
    // announces it.
    emit stateChanged();
}

void OptimizerConsoleModel::setStore(RouteStore* store) {
    if (store == store_) return;
    // Only the pointer changes here; summary_ keeps its earlier counts until refresh() is called.
    store_ = store;
    emit storeChanged();
}

void OptimizerConsoleModel::setOptimizer(QObject* optimizer) {
    // The cast gives null for a null pointer or an object of another type, so passing either one
    // detaches the current engine.
    auto* engine = qobject_cast<OptimizationEngineModel*>(optimizer);
    if (engine == engine_) return;
    // The old engine may live on after the swap, and its signals must no longer reach this
    // console.
    for (const auto& connection : engineConnections_) disconnect(connection);
    engineConnections_.clear();
    engine_ = engine;
    if (engine_) {
        // These four signals share one signature, so a single loop can forward them all to
        // stateChanged().
        for (auto signal :
             {&OptimizationEngineModel::intervalChanged, &OptimizationEngineModel::isRunningChanged,
              &OptimizationEngineModel::recommendsRestartChanged, &OptimizationEngineModel::lastReportChanged})
            engineConnections_.append(connect(engine_, signal, this, &OptimizerConsoleModel::stateChanged));
    }
    emit optimizerChanged();
    // The values read from the engine differ after a swap, or fall back to defaults without one,
    // although no engine signal has fired.
    emit stateChanged();
}

QString OptimizerConsoleModel::statsBarText() const {
    return tr("%1 optimised \u00B7 %2 learning").arg(count(summary_.optimised), count(summary_.learning));
}

QVariantList OptimizerConsoleModel::intervals() const {
    QVariantList list;
    for (OptimizationInterval interval : allOptimizationIntervals)
        list.append(
            QVariantMap{{QStringLiteral("id"), QString::fromUtf8(rawValue(interval).data(),
                                                                 static_cast<qsizetype>(rawValue(interval).size()))},
                        {QStringLiteral("label"), intervalText(interval)},
                        {QStringLiteral("isCurrent"), engine_ && engine_->interval() == interval}});
    return list;
}

QString OptimizerConsoleModel::intervalLabel() const {
    return intervalText(engine_ ? engine_->interval() : OptimizationInterval::off);
}

QString OptimizerConsoleModel::runLabel() const {
    return isRunning() ? tr("SWEEPING\u2026") : tr("RUN SWEEP");
}

QString OptimizerConsoleModel::runIcon() const {
    return isRunning() ? QStringLiteral("gearshape.2.fill") : QStringLiteral("sparkles");
}

QString OptimizerConsoleModel::noticeText() const {
    // The text depends on the engine having a report, not on whether a restart is still
    // recommended, so later() does not empty it.
    if (!engine_ || !engine_->lastReport()) return {};
    return tr("\u2713 CLEARED %1 \u2014 RESTART RECOMMENDED").arg(count(engine_->lastReport()->totalRemoved()));
}

}  // namespace sorvane
