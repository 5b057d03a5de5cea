// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Marks an English text of the core that the interface shows translated: the text is unchanged
// here, and the translation tools collect it under the context the interface looks it up in.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif
