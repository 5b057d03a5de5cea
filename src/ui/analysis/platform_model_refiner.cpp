// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/analysis/platform_model_refiner.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <chrono>

namespace sorvane {

// Wraps the caller's completion so that an empty note is filled in, then hands the request to
// OnDeviceModelRefiner with a single-shot Qt timer. The timer factory returns a cancel function
// for each timer it starts.
void PlatformModelRefiner::refine(const OnDeviceModelRefiner::Context& context, OnDeviceModelRefiner::Completion done) {
    refine(context, std::move(done), OnDeviceLanguageModel::platformDefault());
}

void PlatformModelRefiner::refine(const OnDeviceModelRefiner::Context& context, OnDeviceModelRefiner::Completion done,
                                  const OnDeviceLanguageModel& model) {
    auto withNote = [done = std::move(done)](std::optional<OnDeviceModelRefiner::Refinement> refinement) {
        // An absent refinement passes through as it is, so the caller can still tell that there
        // was none.
        if (refinement && refinement->note.empty()) {
            refinement->note = QCoreApplication::translate("OnDeviceModelRefiner", "polished").toStdString();
        }
        done(std::move(refinement));
    };
    OnDeviceModelRefiner::refine(context, std::move(withNote), model, mainThreadTimer());
}

OnDeviceModelRefiner::Timer PlatformModelRefiner::mainThreadTimer() {
    return [](double seconds, std::function<void()> fire) -> OnDeviceLanguageModel::Cancel {
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, fire = std::move(fire)] {
            // Deletion waits for the event loop, so `fire`, which the connection owns, stays alive
            // while it runs.
            timer->deleteLater();
            fire();
        });
        timer->start(std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0)));
        // The QPointer turns null once the timer is deleted, which makes a late or repeated cancel
        // do nothing.
        return [guard = QPointer<QTimer>(timer)] {
            if (guard) {
                guard->stop();
                guard->deleteLater();
            }
        };
    };
}

}  // namespace sorvane
