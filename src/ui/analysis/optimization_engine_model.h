// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The optimizer's schedule and state: how often the route store's optimization sweep runs by
// itself, when it last ran, what that run removed, and whether a restart is recommended.
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "core/recommendation/optimization_interval.h"
#include "core/store/optimization_report.h"
#include "core/support/date.h"
#include "core/support/user_defaults.h"
#include "ui/analysis/route_store_optimization.h"

namespace sorvane {

class OptimizationEngineModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString intervalId READ intervalId WRITE setIntervalId NOTIFY intervalChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(bool recommendsRestart READ recommendsRestart WRITE setRecommendsRestart NOTIFY recommendsRestartChanged)

public:
    using Clock = std::function<support::Date()>;

    explicit OptimizationEngineModel(support::UserDefaults& defaults, Clock clock = &support::Date::now,
                                     QObject* parent = nullptr);

    OptimizationInterval interval() const { return interval_; }
    // Writes the raw value to the user defaults when it differs from the current one.
    void setInterval(OptimizationInterval interval);
    QString intervalId() const;
    void setIntervalId(const QString& id);

    const std::optional<support::Date>& lastRunAt() const { return lastRunAt_; }
    const std::optional<OptimizationReport>& lastReport() const { return lastReport_; }
    bool isRunning() const { return isRunning_; }
    bool recommendsRestart() const { return recommendsRestart_; }
    void setRecommendsRestart(bool value);

    bool isDue(support::Date now) const;
    void runIfDueAtLaunch(RouteStoreOptimization& store);
    void runManual(RouteStoreOptimization& store);

signals:
    void intervalChanged();
    void lastRunAtChanged();
    void lastReportChanged();
    void isRunningChanged();
    void recommendsRestartChanged();

private:
    void run(RouteStoreOptimization& store);
    support::Date incompleteIdleCutoff() const;
    void setRunning(bool value);

    support::UserDefaults& defaults_;
    Clock clock_;
    OptimizationInterval interval_ = OptimizationInterval::off;
    std::optional<support::Date> lastRunAt_;
    std::optional<OptimizationReport> lastReport_;
    bool isRunning_ = false;
    bool recommendsRestart_ = false;
};

}  // namespace sorvane
