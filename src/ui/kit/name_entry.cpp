// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/name_entry.h"

namespace sorvane {

// Stores the typed text and signals only real changes; the trimmed name is derived on each read.
NameEntry::NameEntry(QObject* parent) : QObject(parent) {}

void NameEntry::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    emit textChanged();
}

}  // namespace sorvane
