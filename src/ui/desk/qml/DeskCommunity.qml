// SPDX-License-Identifier: GPL-3.0-or-later
// The community view in place of the desk.
import QtQuick
import Zephra.Settings

CommunityView {
    id: community

    required property DeskWindow desk

    store: community.desk.store
    minimalMotion: community.desk.model.environmentMinimalMotion
}
