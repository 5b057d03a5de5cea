// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every entry the settings file holds, declared once with its key, stored type, default and purpose.
// Keys are read from users' files: never change one that has shipped. A new entry is also listed in
// `all` at the end, which the table test pins.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/support/setting.h"

namespace sorvane::settings {

using support::OptionalSetting;
using support::Setting;
using Bytes = support::UserDefaults::Bytes;

// --- The desk and its window -------------------------------------------------------------------------

inline constexpr Setting<std::string> viewMode{"Sorvane.viewMode.v1", "eq", "The main view: \"eq\" or \"community\"."};
// The first part of the keys differs between entries and belongs to the stored name. Aligning it
// would make existing values read as missing, here as false.
inline constexpr Setting<bool> onboardingCompleted{"Zephra.onboardingCompleted.v1", false,
                                                   "The welcome tour was finished (older versions' record of it)."};
// An absent entry and a stored false read alike; stored() tells them apart where that matters.
inline constexpr Setting<bool> lyricsPanelOpen{"Sorvane.lyricsPanelOpen.v1", false,
                                               "The lyrics column beside the editor is open."};
// On by default, so hiding the lyrics must be stored as an explicit false; removing the entry
// shows them again.
inline constexpr Setting<bool> playerLyricsVisible{"Sorvane.playerLyricsVisible.v1", true,
                                                   "The player deck shows the lyrics of its track inline."};
// With nothing stored, the readout shows the channel layout.
inline constexpr Setting<bool> signalReadoutShowsQuality{
    "Zephra.signalReadoutShowsQuality.v1", false,
    "The signal readout shows codec, rate and bitrate instead of the channel layout."};

// --- Comfort and look --------------------------------------------------------------------------------

inline constexpr Setting<bool> alwaysMinimalMotion{"Zephra.a11y.alwaysMinimalMotion.v1", false,
                                                   "Drop decorative animation everywhere, not only while music plays."};
// A missing or mistyped value gives solid surfaces, so glass needs a stored false.
inline constexpr Setting<bool> reduceTransparency{"Zephra.a11y.reduceTransparency.v1", true,
                                                  "Surfaces are painted solid instead of as glass."};
// Kept apart from themeSelection, so switching the themes off and on again does not lose the
// chosen one.
inline constexpr Setting<bool> themesEnabled{"Zephra.themes.enabled.v1", true,
                                             "The chosen genre theme colours the desk; off shows the flat one."};
// Any stored string is returned as it is, including one that names no theme, so the reader must
// handle unknown values.
inline constexpr Setting<std::string> themeSelection{"Zephra.theme.selection.v1", "flat",
                                                     "The raw value of the chosen genre theme."};

// --- Sound -------------------------------------------------------------------------------------------

inline constexpr Setting<double> bandSlewPace{"Zephra.eq.bandSlewPace.v1", 24.0,
                                              "How fast an EQ band glides to a new gain, in dB per second."};
// Only a stored false turns this off; a missing value leaves full multichannel play on.
inline constexpr Setting<bool> multichannelOutput{"Zephra.multichannelOutput.v1", true,
                                                  "Routes play to outputs with more than two channels in full."};
// The number of values is not checked here. A reader must confirm that there are ten before
// indexing by band.
inline constexpr OptionalSetting<std::vector<double>> bandHabit{
    "Zephra.ai.bandHabit.v1", "The running average of the gain the user gives each of the ten bands."};
// A value here means only that bytes are stored. Parsing the JSON, and coping with its failure, is
// up to the reader.
inline constexpr OptionalSetting<Bytes> learnedGenreFits{"Zephra.ai.learnedGenreFits.v1",
                                                         "The corrections learned for each genre fit, as JSON."};
// Until the user makes a choice this reads as "off", so nothing is optimized by itself.
inline constexpr Setting<std::string> optimizerInterval{
    "Zephra.optimizer.interval.v1", "off", "The raw value of how often song memory is optimized by itself."};
// Test for 0 before computing an age: taken as a time it means the start of 1970, and any interval
// would seem long past.
inline constexpr Setting<double> optimizerLastRunAt{
    "Zephra.optimizer.lastRunAt.v1", 0.0, "When song memory was last optimized, in seconds since 1970; 0 is never."};

// --- Records kept in the settings file ---------------------------------------------------------------

inline constexpr OptionalSetting<Bytes> routesState{"Sorvane.routesState.v1",
                                                    "The routes, their order and selection, as JSON."};
// Bytes holding JSON text is the form StoredRecordList::write() stores. The same JSON kept as a
// string value would count as unreadable there.
inline constexpr OptionalSetting<Bytes> savedPresets{"Sorvane.savedPresets.v1", "The user's saved presets, as JSON."};
// Absence means that no layouts were ever stored, which differs from a stored empty array.
inline constexpr OptionalSetting<Bytes> savedLayouts{"Sorvane.savedLayouts.v1", "The user's saved layouts, as JSON."};
// A separate entry from the switch below, so places outlast turning the recall off.
inline constexpr OptionalSetting<Bytes> savedPlaces{"Zephra.savedPlaces.v1",
                                                    "The places layouts are recalled at, as JSON."};
// This key has no version suffix, and adding one would lose the user's stored choice. The recall
// stays off until it is switched on.
inline constexpr Setting<bool> locationLayoutsEnabled{"Zephra.locationLayouts.enabled", false,
                                                      "Layouts are recalled on arriving at a saved place."};
// Nothing stored means no history has been kept yet, so a reader needs a path for that before it
// parses.
inline constexpr OptionalSetting<Bytes> listeningGenreHistory{"Sorvane.listeningGenreHistory.v1",
                                                              "The genres of the music app's recent tracks, as JSON."};

// --- Answers and permissions -------------------------------------------------------------------------

inline constexpr OptionalSetting<std::string> audioCapturePermission{
    "Zephra.permission.audioCapture.v1",
    "The last capture probe's answer: \"granted\" or \"denied\"; none is unknown."};
// Three states: nothing, true and false. Reading it with a default of false would merge "never
// asked" with a refusal; remove() brings back "never asked".
inline constexpr OptionalSetting<bool> remoteLyricsAttestation{
    "Zephra.lyrics.remoteAttestation.v1", "The user's answer to looking lyrics up online; none is never asked."};
// To follow the desktop again, call remove(); a stored string counts as a choice.
inline constexpr OptionalSetting<std::string> languageOverride{
    "Zephra.languageOverride.v1", "The interface language chosen over the desktop's; none follows the desktop."};
// Holds a single version: skipping another one replaces it, and the earlier skip is forgotten.
inline constexpr OptionalSetting<std::string> skippedUpdateVersion{
    "Zephra.update.skippedVersion.v1", "The version the user chose to skip; its feed entry is not announced."};

// --- Engagement --------------------------------------------------------------------------------------

inline constexpr OptionalSetting<Bytes> retentionState{"Zephra.retention.state.v1",
                                                       "The engagement journey's state, as JSON."};
// Stores the campaign's name rather than a flag, so it can be compared with
// currentOnboardingCampaign. No value, or any other name, means that the current tour was not
// completed.
inline constexpr OptionalSetting<std::string> onboardingCampaign{"Zephra.onboarding.campaign.completed",
                                                                 "The onboarding campaign the user last completed."};
// The onboarding campaign of this version: a user who completed an older one is shown the tour again.
inline constexpr std::string_view currentOnboardingCampaign = "2.5-theme-genre-refresh-v1";
// read() asks for bytes only. The text form has to be fetched by key with its stored type, as
// UserDefaults::value() gives it; remove() goes by the key alone and so serves both forms.
inline constexpr OptionalSetting<Bytes> analyticsLegacyCredentials{
    "Zephra.retention.analyticsCredentials.v1",
    "Analytics credentials older versions kept here (bytes or text); moved to the keychain and removed."};
// Written after delivery, not before the attempt; a missing entry reads as not delivered.
inline constexpr Setting<bool> launchBeaconSent{"Zephra.analytics.launchBeaconSent.v1", false,
                                                "The first-launch beacon was delivered."};
// Counts from 2001, unlike optimizerLastRunAt, which counts from 1970. The two differ by 978307200
// seconds, so 86400 here is 978393600 there; convert before comparing.
inline constexpr OptionalSetting<double> returnReminderDueAt{"Zephra.retention.return.v1.dueAt",
                                                             "When the return reminder is due, in seconds since 2001."};
// Always reads as some destination, so it cannot tell whether a reminder is pending; the optional
// due time can.
inline constexpr Setting<std::string> returnReminderDestination{"Zephra.retention.return.v1.destination", "routeList",
                                                                "Where the pending return reminder leads."};
// Optional because no integer is set aside to mean that no reminder is on screen.
inline constexpr OptionalSetting<std::int64_t> returnReminderShownID{
    "Zephra.retention.return.v1.shownID", "The desktop's id of the return reminder on screen."};
// Separate from the pending destination, so scheduling the next reminder does not change where the
// one on screen leads.
inline constexpr Setting<std::string> returnReminderShownDestination{"Zephra.retention.return.v1.shownDestination", "",
                                                                     "Where the return reminder on screen leads."};

// Every entry above; the table test pins each one.
inline constexpr std::tuple all{
    &viewMode,
    &onboardingCompleted,
    &lyricsPanelOpen,
    &playerLyricsVisible,
    &signalReadoutShowsQuality,
    &alwaysMinimalMotion,
    &reduceTransparency,
    &themesEnabled,
    &themeSelection,
    &bandSlewPace,
    &multichannelOutput,
    &bandHabit,
    &learnedGenreFits,
    &optimizerInterval,
    &optimizerLastRunAt,
    &routesState,
    &savedPresets,
    &savedLayouts,
    &savedPlaces,
    &locationLayoutsEnabled,
    &listeningGenreHistory,
    &audioCapturePermission,
    &remoteLyricsAttestation,
    &languageOverride,
    &skippedUpdateVersion,
    &retentionState,
    &onboardingCampaign,
    &analyticsLegacyCredentials,
    &launchBeaconSent,
    &returnReminderDueAt,
    &returnReminderDestination,
    &returnReminderShownID,
    &returnReminderShownDestination,
};

}  // namespace sorvane::settings
