// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A compiled translation the application ships (zephra_<code>.qm), installed while it lives, so a
// model's texts read as the running application shows them in that language. English ships one too:
// the singular and plural forms of the texts that count something.
#include <QCoreApplication>
#include <QString>
#include <QTranslator>

namespace sorvane::testing {

class ShippedTranslation final {
public:
    explicit ShippedTranslation(const char* code) {
        installed_ =
            translator_.load(QStringLiteral(ZEPHRA_TRANSLATIONS_DIR "/zephra_%1.qm").arg(QLatin1String(code))) &&
            QCoreApplication::installTranslator(&translator_);
    }
    ~ShippedTranslation() {
        if (installed_) QCoreApplication::removeTranslator(&translator_);
    }
    ShippedTranslation(const ShippedTranslation&) = delete;
    ShippedTranslation& operator=(const ShippedTranslation&) = delete;

    bool installed() const { return installed_; }

private:
    QTranslator translator_;
    bool installed_ = false;
};

}  // namespace sorvane::testing
