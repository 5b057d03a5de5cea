// SPDX-License-Identifier: GPL-3.0-or-later
// The desk's first-steps checklist card, as wide as the window allows.
import QtQuick
import Zephra.Engagement

ActivationChecklistCard {
    id: card

    required property DeskWindow desk

    offeredWidth: card.desk.width - 36
    onContinueRequested: card.desk.model.continueActivationChecklist()
    onDismissRequested: card.desk.model.dismissActivationChecklist()
}
