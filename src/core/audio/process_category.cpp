// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/process_category.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace sorvane {

namespace {

// Sorts applications by exact lookup in fixed identifier sets, and browser-made web apps by
// identifier prefix plus keywords in the shown name. The tables are function-local constants,
// built on first use and unchanged afterwards. classifyWebApp joins the parts: it asks isWebApp
// first, then lowercases the name and searches the music words before the video words. Identifiers
// and prefixes are compared case-sensitively; only the name is lowercased.
bool startsWith(const std::string& text, const std::string& prefix) {
    // A text shorter than the prefix compares unequal instead of failing, so "chrome" does not
    // match "chrome-".
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string lowercased(const std::string& text) {
    std::string result;
    icu::UnicodeString::fromUTF8(text).toLower(icu::Locale::getRoot()).toUTF8String(result);
    return result;
}

// Plain substring search without word boundaries: the keyword "plex" is also found in "complex".
// Short or common words added to the lists can therefore match unrelated names. The order within a
// list has no effect on the answer.
bool containsAny(const std::string& text, const std::vector<std::string>& words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const std::string& word) { return text.find(word) != std::string::npos; });
}

}  // namespace

// A superset of videoBundleIDs, so whatever isVideo accepts, isEntertainment accepts too. Lookups
// are exact, which is why spellings that differ only in case, such as "com.spotify.client" and
// "com.spotify.Client", each need their own entry.
const std::set<std::string>& ProcessCategory::entertainmentBundleIDs() {
    // The lambda lets the set be assembled from two sources and still be const. The language runs
    // the initialiser of a local static once, even when several threads arrive together.
    static const std::set<std::string> ids = [] {
        std::set<std::string> all = {
            "com.apple.Music", "com.apple.podcasts", "com.apple.iTunes", "com.spotify.client", "com.tidal.TIDAL",
            "com.amazon.AmazonMusic", "com.soundcloud.SoundCloud", "com.dezeer.Deezer", "tv.plex.plexamp",
            "com.audirvana.Audirvana", "com.roonlabs.roon", "com.qobuz.desktop", "com.pandora.desktop",
            "org.videolan.vlc", "org.xbmc.kodi", "com.overcast.Overcast.macos", "com.pocketcasts.pocketcasts",
            "com.audible.application",
            // Linux music, podcast and media players (Flatpak ids, desktop file ids and binary names).
            "com.spotify.Client", "spotify", "org.videolan.VLC", "vlc", "org.gnome.Rhythmbox3", "rhythmbox",
            "org.kde.elisa", "elisa", "io.bassi.Amberol", "amberol", "org.strawberrymusicplayer.strawberry",
            "strawberry", "org.clementine_player.Clementine", "clementine", "org.gnome.Music", "gnome-music",
            "org.gnome.Lollypop", "lollypop", "org.atheme.audacious", "audacious", "music.deadbeef.DeaDBeeF",
            "deadbeef", "com.github.taiko2k.tauonmb", "tauon", "tv.kodi.Kodi", "kodi", "tv.plex.Plexamp", "plexamp",
            "org.gnome.Podcasts", "gnome-podcasts", "de.haeckerfelix.Shortwave", "shortwave",
            "com.github.th_ch.youtube_music", "youtube-music", "org.kde.amarok", "amarok"};
        // Calling the function builds the video set on demand if it does not exist yet, so no
        // initialisation order between the two tables has to be kept.
        all.insert(videoBundleIDs().begin(), videoBundleIDs().end());
        return all;
    }();
    return ids;
}

// An identifier added here also becomes entertainment through the merge in entertainmentBundleIDs;
// it need not be listed twice.
const std::set<std::string>& ProcessCategory::videoBundleIDs() {
    static const std::set<std::string> ids = {
        "com.apple.TV", "com.apple.QuickTimePlayerX", "com.colliderli.iina", "com.movist.Movist",
        "com.movist.MovistPro", "com.firecore.infuse", "com.Eltima.ElmediaPlayer", "com.Eltima.ElmediaPlayer.MAS",
        "com.eltima.elmedia6.mas", "com.netflix.Netflix", "com.disney.disneyplus", "tv.plex.plex",
        "com.peacocktv.peacock", "com.amazon.aiv.AIVApp", "com.hulu.HuluPlus", "com.wbd.stream",
        "com.paramount.paramountplus", "com.mubi.mubi",
        // Linux video players.
        "io.mpv.Mpv", "mpv", "org.gnome.Totem", "totem", "org.gnome.Showtime", "io.github.celluloid_player.Celluloid",
        "celluloid", "org.kde.haruna", "haruna", "smplayer", "info.smplayer.SMPlayer", "tv.plex.PlexDesktop",
        "org.kde.dragonplayer", "dragon"};
    return ids;
}

// Each prefix ends in its separator so that the browser itself stays out: "com.google.Chrome" is
// no web app, while "com.google.Chrome.app." followed by an app id is one.
const std::vector<std::string>& ProcessCategory::webAppBundlePrefixes() {
    // The last two are the desktop file ids Chrome and Edge give the web apps they install on Linux
    // ("chrome-<app id>-<profile>").
    static const std::vector<std::string> prefixes = {"com.apple.Safari.WebApp.",
                                                      "com.google.Chrome.app.",
                                                      "com.microsoft.edgemac.app.",
                                                      "com.brave.Browser.app.",
                                                      "chrome-",
                                                      "msedge-"};
    return prefixes;
}

// Entries must be lower case, because classifyWebApp lowercases the name but not the words; an
// entry with a capital letter would never match.
const std::vector<std::string>& ProcessCategory::musicSiteKeywords() {
    static const std::vector<std::string> words = {
        "youtube music", "music.youtube", "spotify",     "soundcloud",   "apple music",  "tidal",
        "deezer",        "bandcamp",      "jiosaavn",    "saavn",        "gaana",        "wynk",
        "qobuz",         "pandora",       "iheartradio", "iheart",       "amazon music", "anghami",
        "napster",       "audible",       "overcast",    "pocket casts", "audiomack"};
    return words;
}

// Lower case is required here as well. The list overlaps with the music words, since "youtube" is
// part of "youtube music"; the order of the checks in classifyWebApp settles such names.
const std::vector<std::string>& ProcessCategory::videoSiteKeywords() {
    static const std::vector<std::string> words = {"youtube",
                                                   "netflix",
                                                   "twitch",
                                                   "prime video",
                                                   "primevideo",
                                                   "disney",
                                                   "hulu",
                                                   "hbo",
                                                   "crunchyroll",
                                                   "vimeo",
                                                   "peacock",
                                                   "paramount",
                                                   "plex",
                                                   "hotstar",
                                                   "jiocinema",
                                                   "dailymotion",
                                                   "mubi",
                                                   "britbox",
                                                   "discovery+",
                                                   "hbomax",
                                                   "hbo max",
                                                   "apple tv",
                                                   "sonyliv",
                                                   "zee5",
                                                   "voot",
                                                   "iqiyi",
                                                   "bilibili",
                                                   "rakuten",
                                                   "curiositystream",
                                                   "tubi",
                                                   "pluto tv",
                                                   "shudder"};
    return words;
}

// Takes the identifier as it stands, without lowercasing. Web apps under the browser prefixes are
// not in the set and get false here, even for a music site; classifyWebApp is the call that judges
// those.
bool ProcessCategory::isEntertainment(const std::string& bundleID) {
    return entertainmentBundleIDs().count(bundleID) != 0;
}

bool ProcessCategory::isVideo(const std::string& bundleID) {
    return videoBundleIDs().count(bundleID) != 0;
}

// Looks only at the start of the identifier; whatever follows the prefix, such as the app id, is
// not examined.
bool ProcessCategory::isWebApp(const std::string& bundleID) {
    const auto& prefixes = webAppBundlePrefixes();
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const std::string& prefix) { return startsWith(bundleID, prefix); });
}

std::optional<ProcessCategory::WebAppKind>
ProcessCategory::classifyWebApp(const std::string& bundleID, const std::optional<std::string>& displayName) {
    // The empty result is reserved for identifiers that are not web apps, whatever their name
    // says: a native application called "Spotify" gets none here.
    if (!isWebApp(bundleID)) return std::nullopt;
    const auto name = lowercased(displayName.value_or(""));
    // Music has to be tested first. "YouTube Music" contains both "youtube music" and "youtube",
    // so the reverse order would report it as video; plain "YouTube" matches no music word and
    // reaches the video test.
    if (containsAny(name, musicSiteKeywords())) return WebAppKind::music;
    if (containsAny(name, videoSiteKeywords())) return WebAppKind::video;
    // A web app whose name matches no keyword still gets a value, which lets callers tell it from
    // an application that is no web app.
    return WebAppKind::unknown;
}

}  // namespace sorvane
