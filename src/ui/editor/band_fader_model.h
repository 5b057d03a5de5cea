// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one band fader shows and reports: its labels, the positions on its track, the drag, the arrow
// keys and the accessibility steps. It owns no gain: it reports live values during a drag and a
// committed value when a change is final, and shows whatever band its owner hands it next.
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sorvane {

class BandFaderModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The band as the owner hands it.
    Q_PROPERTY(double gainDb READ gainDb WRITE setGainDb NOTIFY inputsChanged)
    Q_PROPERTY(double frequencyHz READ frequencyHz WRITE setFrequencyHz NOTIFY inputsChanged)
    Q_PROPERTY(double q READ q WRITE setQ NOTIFY inputsChanged)
    Q_PROPERTY(bool isDisabled READ isDisabled WRITE setDisabled NOTIFY inputsChanged)
    // A number, or undefined for no AI Tune marker.
    Q_PROPERTY(
        QVariant aiRecommendationDb READ aiRecommendationForView WRITE setAIRecommendationFromView NOTIFY inputsChanged)
    Q_PROPERTY(bool isAILocked READ isAILocked WRITE setAILocked NOTIFY inputsChanged)
    Q_PROPERTY(bool aiActive READ aiActive WRITE setAIActive NOTIFY inputsChanged)
    // Steps land on whole decibels; set where the owner stores the gain rounded to whole decibels.
    Q_PROPERTY(bool wholeDecibelSteps READ wholeDecibelSteps WRITE setWholeDecibelSteps NOTIFY inputsChanged)
    Q_PROPERTY(bool isHovered READ isHovered WRITE setHovered NOTIFY stateChanged)
    // What the fader draws.
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY stateChanged)
    Q_PROPERTY(double displayedGain READ displayedGain NOTIFY stateChanged)
    Q_PROPERTY(QString gainLabel READ gainLabel NOTIFY stateChanged)
    Q_PROPERTY(QString qLabel READ qLabel NOTIFY inputsChanged)
    Q_PROPERTY(QString frequencyLabel READ frequencyLabel NOTIFY inputsChanged)
    Q_PROPERTY(bool hasAIRecommendation READ hasAIRecommendation NOTIFY inputsChanged)
    Q_PROPERTY(bool isFocusable READ isFocusable NOTIFY inputsChanged)
    Q_PROPERTY(double thumbScale READ thumbScale NOTIFY stateChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY inputsChanged)
    // The band's Q, read after its name and its gain (which is the slider's value): "Q 1.4".
    Q_PROPERTY(QString accessibleDescription READ accessibleDescription NOTIFY inputsChanged)
    // The range and step an assistive technology reads with the gain, all in decibels.
    Q_PROPERTY(double minimumGain READ minimumGain CONSTANT)
    Q_PROPERTY(double maximumGain READ maximumGain CONSTANT)
    Q_PROPERTY(double stepSize READ stepSize NOTIFY inputsChanged)
    Q_PROPERTY(QString lockAccessibleName READ lockAccessibleName NOTIFY inputsChanged)
    Q_PROPERTY(QString lockTitle READ lockTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString lockTooltip READ lockTooltip NOTIFY inputsChanged)
    Q_PROPERTY(double lockOpacity READ lockOpacity NOTIFY inputsChanged)

public:
    static constexpr double minGainDb = -12.0;
    static constexpr double maxGainDb = 12.0;

    explicit BandFaderModel(QObject* parent = nullptr);

    // Where gain `gainDb` sits on a track of height `height`, measured down from its top; not clamped.
    Q_INVOKABLE static double positionFor(double gainDb, double height);

    // A drag change with the pointer at `y` on a track of height `height`: reports the gain under it
    // through liveChange. Ignored while the fader is disabled or the track has no height.
    Q_INVOKABLE void dragChanged(double y, double height);
    // The end of a drag: commits the last live gain, or the band's gain when the drag gave none.
    Q_INVOKABLE void dragEnded();
    // Up (+1) or Down (-1) Arrow: commits a step from the band's gain. Returns whether the key was
    // handled, which it always is while the fader can take focus.
    Q_INVOKABLE bool keyStep(int direction);
    // An accessibility increment (+1) or decrement (-1); does nothing while the fader is disabled.
    Q_INVOKABLE void accessibilityStep(int direction);
    // A gain an assistive technology writes as the slider's value: commits it within the fader's
    // range, as a drag released there would. Refused while the fader is disabled or the number is
    // not finite.
    Q_INVOKABLE void requestGain(double gainDb);

    double gainDb() const { return gainDb_; }
    void setGainDb(double gainDb);
    double frequencyHz() const { return frequencyHz_; }
    void setFrequencyHz(double frequencyHz);
    double q() const { return q_; }
    void setQ(double q);
    bool isDisabled() const { return isDisabled_; }
    void setDisabled(bool disabled);
    std::optional<double> aiRecommendationDb() const { return aiRecommendationDb_; }
    void setAIRecommendationDb(std::optional<double> gainDb);
    QVariant aiRecommendationForView() const;
    void setAIRecommendationFromView(const QVariant& gainDb);
    bool isAILocked() const { return isAILocked_; }
    void setAILocked(bool locked);
    bool aiActive() const { return aiActive_; }
    void setAIActive(bool active);
    bool wholeDecibelSteps() const { return wholeDecibelSteps_; }
    void setWholeDecibelSteps(bool whole);
    bool isHovered() const { return isHovered_; }
    void setHovered(bool hovered);

    bool isDragging() const { return draftGain_.has_value(); }
    double displayedGain() const { return draftGain_.value_or(gainDb_); }
    QString gainLabel() const;
    QString qLabel() const;
    QString frequencyLabel() const;
    bool hasAIRecommendation() const { return aiRecommendationDb_.has_value(); }
    bool isFocusable() const { return !isDisabled_; }
    double thumbScale() const;
    QString accessibleName() const;
    QString accessibleDescription() const;
    static double minimumGain() { return minGainDb; }
    static double maximumGain() { return maxGainDb; }
    double stepSize() const;
    // The lock as a toggle button: checked while the user holds the band.
    QString lockAccessibleName() const;
    QString lockTitle() const;
    QString lockTooltip() const;
    double lockOpacity() const;

signals:
    void inputsChanged();
    void stateChanged();
    void liveChange(double gainDb);
    void commit(double gainDb);

private:
    void commitStep(int direction);

    double gainDb_ = 0;
    double frequencyHz_ = 1000;
    double q_ = 1.4142135623730951;
    bool isDisabled_ = false;
    std::optional<double> aiRecommendationDb_;
    bool isAILocked_ = false;
    bool aiActive_ = false;
    bool wholeDecibelSteps_ = false;
    bool isHovered_ = false;
    std::optional<double> draftGain_;
};

}  // namespace sorvane
