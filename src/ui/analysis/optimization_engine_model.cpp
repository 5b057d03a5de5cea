// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/analysis/optimization_engine_model.h"

#include <cmath>

#include "core/support/settings_registry.h"

namespace sorvane {
namespace {

// Decides when the route store's sweep is due, runs it and publishes the outcome. The interval and
// the last run time are loaded from the user defaults and written back, while the report and the
// restart advice stay in memory. Launch and manual runs share run(); only the launch path asks
// isDue() first.
constexpr double kSecondsPerDay = 86400.0;
// A sweep made by hand while the schedule is off still drops songs idle for three days.
constexpr int kManualIdleDays = 3;

}  // namespace

OptimizationEngineModel::OptimizationEngineModel(support::UserDefaults& defaults, Clock clock, QObject* parent)
    : QObject(parent), defaults_(defaults), clock_(std::move(clock)) {
    if (const auto raw = settings::optimizerInterval.stored(defaults_)) {
        // A stored value that names no known interval counts as off.
        interval_ = support::fromRawValue<OptimizationInterval>(*raw).value_or(OptimizationInterval::off);
    }
    const double lastRun = settings::optimizerLastRunAt.read(defaults_);
    // A zero, negative or non-finite time means "never run", which makes any active interval due
    // at once.
    if (std::isfinite(lastRun) && lastRun > 0.0) lastRunAt_ = support::Date::fromUnixSeconds(lastRun);
}

void OptimizationEngineModel::setInterval(OptimizationInterval interval) {
    if (interval == interval_) return;
    interval_ = interval;
    settings::optimizerInterval.write(defaults_, std::string(rawValue(interval_)));
    emit intervalChanged();
}

QString OptimizationEngineModel::intervalId() const {
    const std::string_view raw = rawValue(interval_);
    return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
}

void OptimizationEngineModel::setIntervalId(const QString& id) {
    if (const auto interval = support::fromRawValue<OptimizationInterval>(id.toStdString())) setInterval(*interval);
}

void OptimizationEngineModel::setRecommendsRestart(bool value) {
    if (value == recommendsRestart_) return;
    recommendsRestart_ = value;
    emit recommendsRestartChanged();
}

bool OptimizationEngineModel::isDue(support::Date now) const {
    const auto intervalDays = days(interval_);
    if (!intervalDays) return false;
    if (!lastRunAt_) return true;
    // With days() giving 7, this turns true 604800 seconds after the last run. A clock set back
    // before that run gives a negative difference and so is not due.
    return now.secondsSince2001() - lastRunAt_->secondsSince2001() >= *intervalDays * kSecondsPerDay;
}

void OptimizationEngineModel::runIfDueAtLaunch(RouteStoreOptimization& store) {
    if (isDue(clock_())) run(store);
}

void OptimizationEngineModel::runManual(RouteStoreOptimization& store) {
    run(store);
}

support::Date OptimizationEngineModel::incompleteIdleCutoff() const {
    // With the schedule off, the cutoff lies 3 * 86400 = 259200 seconds before now.
    return clock_().adding(-days(interval_).value_or(kManualIdleDays) * kSecondsPerDay);
}

void OptimizationEngineModel::run(RouteStoreOptimization& store) {
    // A slot that starts another run during this one's signals is turned away here.
    if (isRunning_) return;
    setRunning(true);
    const OptimizationReport report = store.runOptimizationSweep(incompleteIdleCutoff());
    const bool reportChanged = lastReport_ != report;
    lastReport_ = report;
    if (reportChanged) emit lastReportChanged();

    // Read again after the sweep, so the next interval counts from its end.
    const support::Date finished = clock_();
    settings::optimizerLastRunAt.write(defaults_, finished.unixSeconds());
    if (lastRunAt_ != finished) {
        lastRunAt_ = finished;
        emit lastRunAtChanged();
    }
    // A sweep that removed nothing leaves earlier restart advice standing.
    if (report.totalRemoved() >= 1) setRecommendsRestart(true);
    setRunning(false);
}

void OptimizationEngineModel::setRunning(bool value) {
    if (value == isRunning_) return;
    isRunning_ = value;
    emit isRunningChanged();
}

}  // namespace sorvane
