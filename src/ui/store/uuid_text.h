// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Identifiers as the views hand them over: the text of a UUID, read in either case.
#include <optional>

#include <QString>

#include "core/support/uuid.h"

namespace sorvane {

// The UUID that `text` spells; nothing when it spells none.
inline std::optional<support::Uuid> uuidFromText(const QString& text) {
    return support::Uuid::parse(text.toStdString());
}

}  // namespace sorvane
