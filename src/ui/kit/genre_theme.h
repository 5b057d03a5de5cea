// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desk's look for a music genre: glass or a painted ground lit by soft glows, with line art and
// an accent colour. Ten fixed themes, one per GenrePreset; `flat` is the only glass one.
#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "core/models/genre_preset.h"
#include "ui/kit/genre_motif.h"

namespace sorvane {

// One soft coloured light: a radial gradient from `color` at `center` (fractions of the width and
// height) to clear at `radius` points.
struct GenreThemeGlow {
    QColor color;
    QPointF center;
    double radius = 0;

    bool operator==(const GenreThemeGlow&) const = default;
};

class GenreTheme {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(bool isGlass READ isGlass CONSTANT)
    Q_PROPERTY(QColor base READ base CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(int motif READ motifForView CONSTANT)
    Q_PROPERTY(bool hasAccentRim READ hasAccentRim CONSTANT)
    Q_PROPERTY(QColor beatAccent READ beatAccent CONSTANT)
    Q_PROPERTY(int glowCount READ glowCount CONSTANT)

public:
    using Glow = GenreThemeGlow;
    using Motif = GenreMotif;

    // The flat theme.
    GenreTheme();
    GenreTheme(QString id, bool isGlass, QColor base, QList<Glow> glows, Motif motif, QColor accent);

    static const GenreTheme& flat();
    static const GenreTheme& reference();
    static const GenreTheme& edm();
    static const GenreTheme& hipHop();
    static const GenreTheme& rock();
    static const GenreTheme& pop();
    static const GenreTheme& vocal();
    static const GenreTheme& acoustic();
    static const GenreTheme& classical();
    static const GenreTheme& trap();

    // The same-named theme; no preset gives `flat`.
    static const GenreTheme& matching(std::optional<GenrePreset> preset);
    // The theme whose `id` is `id` ("hiphop"); `flat` for any other text.
    static const GenreTheme& withId(const QString& id);

    const QString& id() const { return id_; }
    bool isGlass() const { return isGlass_; }
    const QColor& base() const { return base_; }
    const QList<Glow>& glows() const { return glows_; }
    Motif motif() const { return motif_; }
    const QColor& accent() const { return accent_; }
    bool hasAccentRim() const { return true; }
    // The colour of the beat decoration: white on glass, a deep red for rock, else the accent.
    QColor beatAccent() const;

    bool operator==(const GenreTheme&) const = default;

private:
    int motifForView() const { return static_cast<int>(motif_); }
    int glowCount() const { return static_cast<int>(glows_.size()); }

    QString id_;
    bool isGlass_ = true;
    QColor base_;
    QList<Glow> glows_;
    Motif motif_ = Motif::none;
    QColor accent_;
};

}  // namespace sorvane
