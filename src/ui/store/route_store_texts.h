// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The route store's short status texts, translated once with their English text as the key; the
// store recognises them again by equality.
#include <string>

namespace sorvane::route_store_texts {

const std::string& appNotRunning();                          // "app not running"
const std::string& sourceStopped();                          // "source app stopped"
const std::string& outputUnavailable();                      // "output device unavailable"
const std::string& streamUnavailable();                      // "output stream unavailable"
const std::string& noAudioFlowing();                         // "no audio flowing"
std::string noOutputDevice();                                // "no output device", translated at each use
std::string localLibrary();                                  // "Local Library", the player deck's route name
std::string placeDefaultName(const std::string& placeName);  // "<place> default"

}  // namespace sorvane::route_store_texts
