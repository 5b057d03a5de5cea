// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The optimizer console of the route list: the song memory's counts as its readout, status dot,
// statistics bar and popover show them, the schedule menu, the run button, the restart notice and
// the relaunch that follows it. The counts are read again only when `refresh` is called.
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "core/store/optimization_summary.h"
#include "ui/analysis/optimization_engine_model.h"
#include "ui/store/route_store.h"

namespace sorvane {

class OptimizerConsoleModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sorvane::RouteStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The main window's OptimizationEngineModel.
    Q_PROPERTY(QObject* optimizer READ optimizer WRITE setOptimizer NOTIFY optimizerChanged)
    // Broken song memories or broken layouts: the status dot turns orange.
    Q_PROPERTY(bool hasWorkToDo READ hasWorkToDo NOTIFY summaryChanged)
    // Maps of label, value and tone ("primary", "accent", "secondary" or "warning").
    Q_PROPERTY(QVariantList readoutLines READ readoutLines NOTIFY summaryChanged)
    // Maps of label, count and tone, with `dividerAfter` on the row a divider follows.
    Q_PROPERTY(QVariantList statRows READ statRows NOTIFY summaryChanged)
    Q_PROPERTY(QString statsBarText READ statsBarText NOTIFY summaryChanged)
    Q_PROPERTY(QString coverageNote READ coverageNote NOTIFY summaryChanged)
    // Maps of id, label and isCurrent, in the menu's order.
    Q_PROPERTY(QVariantList intervals READ intervals NOTIFY stateChanged)
    Q_PROPERTY(QString intervalLabel READ intervalLabel NOTIFY stateChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY stateChanged)
    Q_PROPERTY(QString runLabel READ runLabel NOTIFY stateChanged)
    Q_PROPERTY(QString runIcon READ runIcon NOTIFY stateChanged)
    Q_PROPERTY(bool showsRestartNotice READ showsRestartNotice NOTIFY stateChanged)
    // "✓ CLEARED 3 — RESTART RECOMMENDED", or empty without a report.
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY stateChanged)
    // Set when a relaunch could not start the new process; the desk stays open.
    Q_PROPERTY(bool relaunchFailed READ relaunchFailed NOTIFY stateChanged)

public:
    // Starts the new process and quits this one; false when nothing could be started.
    using Relaunch = std::function<bool()>;

    explicit OptimizerConsoleModel(QObject* parent = nullptr);

    static QVariantList readoutLines(const OptimizationSummary& summary);
    static QVariantList statRows(const OptimizationSummary& summary);
    static QString coverageNote(const OptimizationSummary& summary);

    // Relaunches through the application's relauncher unless replaced.
    void setRelaunch(Relaunch relaunch) { relaunch_ = std::move(relaunch); }

    // Reads the counts again.
    Q_INVOKABLE void refresh();
    // Sweeps the song memory and the layouts now, then reads the counts again.
    Q_INVOKABLE void runSweep();
    Q_INVOKABLE void chooseInterval(const QString& id);
    // "LATER": the run button comes back.
    Q_INVOKABLE void later();
    // "RELAUNCH": starts Zephra again; the desk quits only once the new process started.
    Q_INVOKABLE void relaunch();

    RouteStore* store() const { return store_; }
    void setStore(RouteStore* store);
    QObject* optimizer() const { return engine_; }
    void setOptimizer(QObject* optimizer);
    const OptimizationSummary& summary() const { return summary_; }
    bool hasWorkToDo() const { return summary_.hasWorkToDo(); }
    QVariantList readoutLines() const { return readoutLines(summary_); }
    QVariantList statRows() const { return statRows(summary_); }
    QString statsBarText() const;
    QString coverageNote() const { return coverageNote(summary_); }
    QVariantList intervals() const;
    QString intervalLabel() const;
    bool isRunning() const { return engine_ && engine_->isRunning(); }
    QString runLabel() const;
    QString runIcon() const;
    bool showsRestartNotice() const { return engine_ && engine_->recommendsRestart(); }
    QString noticeText() const;
    bool relaunchFailed() const { return relaunchFailed_; }

signals:
    void storeChanged();
    void optimizerChanged();
    void summaryChanged();
    void stateChanged();

private:
    QPointer<RouteStore> store_;
    QPointer<OptimizationEngineModel> engine_;
    OptimizationSummary summary_;
    bool relaunchFailed_ = false;
    Relaunch relaunch_;
    QList<QMetaObject::Connection> engineConnections_;
};

}  // namespace sorvane
