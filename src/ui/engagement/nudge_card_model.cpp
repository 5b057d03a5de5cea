// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/engagement/nudge_card_model.h"

#include <QCoreApplication>

#include <optional>

#include "core/engagement/retention_enumerations.h"
#include "core/support/raw_value.h"

namespace sorvane {

namespace {

// Turns a nudge's raw name into the texts and symbol of its card. Only the name is stored; each
// read of title, detail or icon parses it again, so the three cannot disagree with it, and a name
// that does not parse leaves all three empty.
std::optional<RetentionNudge> parsed(const QString& nudge) {
    return support::fromRawValue<RetentionNudge>(nudge.toStdString());
}

// The nudge texts are English keys of the translations, looked up in the nudge's own context.
QString translated(std::string_view text) {
    // The view is copied into a string because translate expects a null-terminated key, which a
    // string_view does not promise.
    return QCoreApplication::translate("RetentionNudge", std::string(text).c_str());
}

QString symbol(RetentionNudge nudge) {
    switch (nudge) {
        case RetentionNudge::activationSuccess:
            return QStringLiteral("checkmark.seal.fill");
        case RetentionNudge::tryTuning:
            return QStringLiteral("slider.vertical.3");
        case RetentionNudge::addCorrection:
            return QStringLiteral("headphones");
        case RetentionNudge::enableAuto:
            return QStringLiteral("dot.radiowaves.left.and.right");
        case RetentionNudge::launchAtLogin:
            return QStringLiteral("power");
        case RetentionNudge::feedback:
            return QStringLiteral("exclamationmark.bubble");
    }
    // Reached only by a value that matches no case above.
    return QString();
}

}  // namespace

NudgeCardModel::NudgeCardModel(QObject* parent) : QObject(parent) {}

void NudgeCardModel::setNudge(const QString& nudge) {
    // One signal serves all four properties, so setting the same name again must not make the card
    // reread them.
    if (nudge == nudge_) return;
    nudge_ = nudge;
    emit nudgeChanged();
}

QString NudgeCardModel::title() const {
    const auto nudge = parsed(nudge_);
    return nudge ? translated(nudgeTitle(*nudge)) : QString();
}

QString NudgeCardModel::detail() const {
    const auto nudge = parsed(nudge_);
    return nudge ? translated(nudgeDetail(*nudge)) : QString();
}

QString NudgeCardModel::iconName() const {
    const auto nudge = parsed(nudge_);
    return nudge ? symbol(*nudge) : QString();
}

}  // namespace sorvane
