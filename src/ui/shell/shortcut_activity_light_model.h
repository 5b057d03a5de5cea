// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state of the top bar's activity light, which lights up and shows the last shortcut action
// for a while. Timed steps carry a generation token: a step does nothing when the token moved on
// after it was scheduled, so a new pulse or the pointer voids every pending step.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace sorvane {

class ShortcutActivityLightModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool isHovering READ isHovering WRITE setHovering NOTIFY isHoveringChanged)
    Q_PROPERTY(bool isLit READ isLit NOTIFY phaseChanged)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
    Q_PROPERTY(int pulseCount READ pulseCount WRITE observePulseCount NOTIFY pulseCountChanged)
    Q_PROPERTY(QString activityLabel READ activityLabel WRITE setActivityLabel NOTIFY activityLabelChanged)
    Q_PROPERTY(QString shownText READ shownText NOTIFY activityLabelChanged)
    Q_PROPERTY(QString accessibleValue READ accessibleValue NOTIFY accessibleValueChanged)

public:
    enum class Phase {
        idle,
        expanded,
        afterglow
    };
    Q_ENUM(Phase)

    static constexpr double expandedSeconds = 5;
    static constexpr double afterglowSeconds = 5;
    static constexpr double afterHoverSeconds = 3;

    // Runs a step on the main thread after a delay in seconds.
    using Schedule = std::function<void(double delaySeconds, std::function<void()> step)>;

    // Steps run on this object's thread through timers that die with the object.
    explicit ShortcutActivityLightModel(QObject* parent = nullptr);
    void setSchedule(Schedule schedule) { schedule_ = std::move(schedule); }

    Phase phase() const { return phase_; }
    bool isHovering() const { return isHovering_; }
    bool isLit() const { return phase_ != Phase::idle; }
    bool isOpen() const { return phase_ == Phase::expanded || (phase_ == Phase::afterglow && isHovering_); }
    std::uint64_t stateToken() const { return stateToken_; }

    // The first value seen is where the light starts; every later change starts a cycle.
    int pulseCount() const { return pulseCount_.value_or(0); }
    void observePulseCount(int count);
    QString activityLabel() const { return activityLabel_; }
    void setActivityLabel(const QString& label);
    // The action text, or "Shortcut" when the action left none.
    QString shownText() const;
    QString accessibleValue() const;

    // Starts a new cycle: open now, a dot after 5 s, dark 5 s later.
    Q_INVOKABLE void pulse();
    // Pointer enter (true) and exit (false).
    void setHovering(bool hovering);
    // Runs `action` after the delay unless the token changed meanwhile.
    void scheduleAdvance(double delaySeconds, std::function<void()> action);

signals:
    void phaseChanged();
    void isHoveringChanged();
    void isOpenChanged();
    void pulseCountChanged();
    void activityLabelChanged();
    void accessibleValueChanged();

private:
    void setPhase(Phase phase);
    // Publishes the changes of the derived values after `change` ran.
    void changeState(const std::function<void()>& change);

    Phase phase_ = Phase::idle;
    bool isHovering_ = false;
    std::uint64_t stateToken_ = 0;
    std::optional<int> pulseCount_;
    QString activityLabel_;
    Schedule schedule_;
};

}  // namespace sorvane
