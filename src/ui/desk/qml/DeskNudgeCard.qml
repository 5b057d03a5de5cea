// SPDX-License-Identifier: GPL-3.0-or-later
// The desk's nudge card in the window's corner; its answers go to the window's model.
import QtQuick
import Zephra.Engagement

RetentionNudgeCard {
    id: card

    required property DeskWindow desk

    nudge: card.desk.model.nudgeCard
    onOpenRequested: card.desk.model.openNudge()
    onLaterRequested: card.desk.model.postponeNudge()
    onNeverRequested: card.desk.model.refuseNudge()
}
