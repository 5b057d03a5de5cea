# SPDX-License-Identifier: GPL-3.0-or-later
# Precompiled headers for the heavy headers most sources of a target include: the standard library
# and nlohmann/json for the core, Qt's object, QML and container headers for the Qt libraries,
# GoogleTest for the test programs. They pay on a clean build (CI); with a compiler cache in front
# of the compiler (CMAKE_CXX_COMPILER_LAUNCHER) they would only stop it from hitting, so the
# default follows that.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(zephra_pch_default OFF)
else()
  set(zephra_pch_default ON)
endif()
option(ZEPHRA_PRECOMPILED_HEADERS "Precompile the common headers of each large target" ${zephra_pch_default})

set(ZEPHRA_PCH_STD <algorithm> <array> <chrono> <cmath> <cstdint> <filesystem> <functional> <map> <memory>
  <optional> <string> <string_view> <vector> <nlohmann/json.hpp>)
set(ZEPHRA_PCH_QT <QObject> <QString> <QStringList> <QVariant> <QVariantList> <QVariantMap> <QPointer> <QTimer>
  <QtQml/qqmlregistration.h>)
set(ZEPHRA_PCH_TEST <gtest/gtest.h> <gmock/gmock.h>)

# sorvane_precompile_headers(<target> <kind>...): kinds std, qt, test. A target's sources that are
# built with other instruction sets (the SIMD kernels) keep SKIP_PRECOMPILE_HEADERS.
function(sorvane_precompile_headers target)
  if(NOT ZEPHRA_PRECOMPILED_HEADERS)
    return()
  endif()
  set(headers "")
  foreach(kind IN LISTS ARGN)
    string(TOUPPER ${kind} kind)
    list(APPEND headers ${ZEPHRA_PCH_${kind}})
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
