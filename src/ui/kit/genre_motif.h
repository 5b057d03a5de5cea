// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which still line art a painted genre theme draws over its glows, for C++ and, through the QML
// enumeration GenreMotif (GenreMotif.Skulls, ...), for the views.
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace sorvane {

enum class GenreMotif {
    none,
    calibration,
    beams,
    vinyl,
    skulls,
    discs,
    ripples,
    grain,
    staves,
    pulseGrid
};

namespace genre_motif_qml {
Q_NAMESPACE
QML_NAMED_ELEMENT(GenreMotif)

// The motifs in the order of the C++ enumeration.
enum Value {
    None,
    Calibration,
    Beams,
    Vinyl,
    Skulls,
    Discs,
    Ripples,
    Grain,
    Staves,
    PulseGrid
};
Q_ENUM_NS(Value)
}  // namespace genre_motif_qml

}  // namespace sorvane
