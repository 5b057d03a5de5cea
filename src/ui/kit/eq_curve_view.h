// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frequency response of a route's equalisation: the combined curve of the ten-band EQ and the
// correction filters, the correction alone dashed, and a faint 0 dB line, over ±18 dB and 20 Hz…20 kHz.
// Sections are given to QML as flat lists of numbers, five per section: b0, b1, b2, a1, a2.
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "ui/kit/image_painted_item.h"

#include <vector>

#include "core/dsp/biquad_coefficients.h"
#include "ui/kit/eq_curve_response_cache.h"

namespace sorvane {

class EQCurveView : public sorvane::ImagePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList customCoefficients READ customCoefficientsForView WRITE setCustomCoefficientsFromView NOTIFY
                   customCoefficientsChanged)
    Q_PROPERTY(QVariantList correctionCoefficients READ correctionCoefficientsForView WRITE
                   setCorrectionCoefficientsFromView NOTIFY correctionCoefficientsChanged)
    Q_PROPERTY(double sampleRate READ sampleRate WRITE setSampleRate NOTIFY sampleRateChanged)

public:
    static constexpr double dbRange = 18;
    static constexpr std::int64_t frequencyCount = 200;

    explicit EQCurveView(QQuickItem* parent = nullptr);

    void setCustomCoefficients(std::vector<BiquadCoefficients> sections);
    void setCorrectionCoefficients(std::vector<BiquadCoefficients> sections);
    double sampleRate() const { return sampleRate_; }
    void setSampleRate(double rate);

    // The sections of a flat list, five numbers each; a section with an entry that is not a finite
    // number, and an incomplete last one, are left out.
    static std::vector<BiquadCoefficients> sectionsFromNumbers(const QVariantList& numbers);
    static QVariantList numbersFromSections(const std::vector<BiquadCoefficients>& sections);

    // The cache every curve view shares for the life of the process.
    static EQCurveResponseCache& responseCache();

    void paint(QPainter* painter) override;

signals:
    void customCoefficientsChanged();
    void correctionCoefficientsChanged();
    void sampleRateChanged();

private:
    QVariantList customCoefficientsForView() const { return numbersFromSections(custom_); }
    QVariantList correctionCoefficientsForView() const { return numbersFromSections(correction_); }
    void setCustomCoefficientsFromView(const QVariantList& numbers);
    void setCorrectionCoefficientsFromView(const QVariantList& numbers);

    std::vector<BiquadCoefficients> custom_;
    std::vector<BiquadCoefficients> correction_;
    double sampleRate_ = 48000;
};

}  // namespace sorvane
