// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/application_identity.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <system_error>

namespace sorvane {
namespace fs = std::filesystem;

namespace {

// Turns the properties of an audio client into an identifier and a shown name, going from
// announced ids to desktop files and then to the binary's file name. An index maps programs to
// desktop file ids and ids to translated names; the two lookups from desktopFiles share one index,
// which lives as long as either of them. Each query locks the index and compares directory times,
// rebuilding it first when they differ. displayName calls bundleIdentifier before anything else,
// because names are found by the id it returns.
std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An empty value counts as missing, so callers move on to their next source. The pointer refers
// into `properties` and is valid only while that entry stays.
const std::string* nonEmptyValue(const ApplicationIdentity::Properties& properties, const char* key) {
    const auto it = properties.find(key);
    return it != properties.end() && !it->second.empty() ? &it->second : nullptr;
}

// Splits an Exec value into arguments: white space separates, double quotes group, a backslash
// inside quotes escapes the next character.
std::vector<std::string> splitExec(const std::string& exec) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        // A backslash that ends the text has nothing to escape and is kept as an ordinary
        // character.
        if (quoted && c == '\\' && i + 1 < exec.size()) {
            word += exec[++i];
        } else if (c == '"') {
            quoted = !quoted;
            // Set by the quote itself, so `""` yields an empty argument instead of vanishing.
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            // Without this test a run of spaces would produce empty arguments.
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

// The file name of the program an Exec line runs, skipping an `env VAR=value ...` prefix.
std::string programOfExec(const std::string& exec) {
    const auto words = splitExec(exec);
    std::size_t i = 0;
    // Comparing the file name also accepts a full path: `/usr/bin/env LANG=C /opt/bin/player %U`
    // skips two words and gives "player".
    if (i < words.size() && fileNameOf(words[i]) == "env") {
        ++i;
        while (i < words.size() && words[i].find('=') != std::string::npos) ++i;
    }
    return i < words.size() ? fileNameOf(words[i]) : std::string();
}

struct DesktopEntry {
    std::string exec;
    std::map<std::string, std::string> names;  // "Name" under "", "Name[de]" under "de", ...
    bool hidden = false;
    bool noDisplay = false;
};

// Reads the keys of the [Desktop Entry] group that matter here.
std::optional<DesktopEntry> readDesktopEntry(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    DesktopEntry entry;
    bool inMainGroup = false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            // Other groups, such as desktop actions, can carry their own Name and Exec, which
            // would otherwise overwrite the main ones.
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup) continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        // For a value of spaces only, the search gives npos and erase clears the whole string.
        value.erase(0, value.find_first_not_of(' '));
        if (key == "Exec") entry.exec = value;
        if (key == "Name") entry.names[""] = value;
        // "Name[de]" has 8 characters, so 2 are taken from position 5: "de".
        if (key.rfind("Name[", 0) == 0 && key.back() == ']') entry.names[key.substr(5, key.size() - 6)] = value;
        if (key == "Hidden") entry.hidden = value == "true";
        if (key == "NoDisplay") entry.noDisplay = value == "true";
    }
    return entry;
}

// The desktop file id: the path below the applications folder with '/' as '-', without ".desktop".
std::string desktopFileId(const fs::path& root, const fs::path& file) {
    std::string id = file.lexically_relative(root).generic_string();
    // desktopFilesUnder yields only names with this extension, so the size cannot wrap around.
    // "tools/viewer.desktop" ends up as "tools-viewer".
    id.resize(id.size() - std::string(".desktop").size());
    std::replace(id.begin(), id.end(), '/', '-');
    return id;
}

// Caches the contents of the desktop files. Both public methods hold the mutex across refresh and
// their search, so no thread sees half-filled maps, and they return copies, so nothing points into
// the maps after the lock is released.
class DesktopFileIndex {
public:
    explicit DesktopFileIndex(std::vector<fs::path> directories) : directories_(std::move(directories)) {}

    std::optional<std::string> find(const std::string& binaryName) {
        std::lock_guard lock(mutex_);
        refresh();
        const auto it = idsByProgram_.find(binaryName);
        if (it == idsByProgram_.end()) return std::nullopt;
        return it->second;
    }

    // The entry's Name in the first of `languages` it is translated to, else its plain Name.
    std::optional<std::string> name(const std::string& desktopId, const std::vector<std::string>& languages) {
        std::lock_guard lock(mutex_);
        refresh();
        const auto it = namesById_.find(desktopId);
        if (it == namesById_.end()) return std::nullopt;
        // nameKeysFor puts "" last in the list, so the plain Name is reached by this same loop.
        for (const auto& language : languages) {
            if (auto name = it->second.find(language); name != it->second.end() && !name->second.empty()) {
                return name->second;
            }
        }
        return std::nullopt;
    }

private:
    using Stamps = std::vector<std::optional<fs::file_time_type>>;

    Stamps directoryStamps() const {
        Stamps stamps;
        for (const auto& dir : directories_) {
            std::error_code error;
            const auto time = fs::last_write_time(dir, error);
            // A missing directory is stamped nullopt, so its later creation shows up as a change.
            stamps.push_back(error ? std::nullopt : std::optional(time));
        }
        return stamps;
    }

    // Call with the mutex held. The stamps are taken before the scan, so a directory that changes
    // during it is compared with its older time on the next query. `built_` matters for an empty
    // directory list, whose stamps equal the initial ones.
    void refresh() {
        const auto stamps = directoryStamps();
        if (!built_ || stamps != stamps_) rebuild(stamps);
    }

    void rebuild(const Stamps& stamps) {
        idsByProgram_.clear();
        namesById_.clear();
        std::map<std::string, std::string> hiddenFromMenus;  // used only when no shown entry runs it
        std::set<std::string> seenIds;  // a file in an earlier directory shadows one with the same id
        for (const auto& dir : directories_) {
            for (const auto& file : desktopFilesUnder(dir)) {
                const auto id = desktopFileId(dir, file);
                // The id is claimed before the file is read, so a Hidden entry in an earlier
                // directory also suppresses the later file with the same id.
                if (!seenIds.insert(id).second) continue;
                const auto entry = readDesktopEntry(file);
                if (!entry || entry->hidden) continue;
                // Names are kept even for entries without a program or with NoDisplay, since a
                // client may announce the id directly.
                namesById_[id] = entry->names;
                const auto program = programOfExec(entry->exec);
                if (program.empty()) continue;
                auto& target = entry->noDisplay ? hiddenFromMenus : idsByProgram_;
                // emplace keeps the first id for a program: the earlier directory wins, then the
                // lower path in sort order.
                target.emplace(program, id);
            }
        }
        // Merged last and without overwriting, so a shown entry keeps its program even if a
        // NoDisplay one came from an earlier directory.
        for (auto& [program, id] : hiddenFromMenus) idsByProgram_.emplace(program, id);
        stamps_ = stamps;
        built_ = true;
    }

    // Every *.desktop file below `dir`, sorted so the result does not depend on listing order.
    static std::vector<fs::path> desktopFilesUnder(const fs::path& dir) {
        std::vector<fs::path> files;
        std::error_code error;
        fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, error);
        // A missing directory sets the error and gives an empty list; an error during the walk
        // ends it with the files found so far. File type errors go to a separate variable so that
        // they do not stop the walk.
        for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            std::error_code typeError;
            if (it->is_regular_file(typeError) && it->path().extension() == ".desktop") files.push_back(it->path());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    std::mutex mutex_;
    std::vector<fs::path> directories_;
    Stamps stamps_;
    bool built_ = false;
    std::map<std::string, std::string> idsByProgram_;
    std::map<std::string, std::map<std::string, std::string>> namesById_;
};

// "de_DE.UTF-8@euro" -> "de_DE@euro", "de_DE", "de@euro", "de", then "" (the plain Name).
std::vector<std::string> nameKeysFor(const std::string& locale) {
    std::string text = locale;
    std::string modifier;
    if (const auto at = text.find('@'); at != std::string::npos) {
        modifier = text.substr(at);
        text.resize(at);
    }
    // The modifier follows the codeset, so it has to be saved before this cut removes everything
    // from the dot on.
    if (const auto dot = text.find('.'); dot != std::string::npos) text.resize(dot);
    std::vector<std::string> keys;
    // Tested after the cut, so "C.UTF-8" also asks for the plain Name alone.
    if (!text.empty() && text != "C" && text != "POSIX") {
        const std::string language = text.substr(0, text.find('_'));
        for (const auto& key : {text + modifier, text, language + modifier, language}) {
            // Without a modifier or territory the candidates coincide: "de" gives four equal ones
            // and ends as "de", "".
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
        }
    }
    keys.push_back("");
    return keys;
}

// The first non-empty variable wins, in the POSIX order of precedence. With none set the result is
// empty, which selects untranslated names.
std::string messagesLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value) return value;
    }
    return {};
}

}  // namespace

// The directories and the locale are read once here, so later changes to the environment have no
// effect on this object. The desktop files themselves are not read until the first lookup.
ApplicationIdentity::ApplicationIdentity() {
    auto files = desktopFiles(defaultApplicationDirectories(), messagesLocale());
    lookup_ = std::move(files.lookup);
    names_ = std::move(files.names);
}

// Either function may be empty; the methods test each before calling it.
ApplicationIdentity::ApplicationIdentity(DesktopEntryLookup lookup, DesktopNameLookup names)
    : lookup_(std::move(lookup)), names_(std::move(names)) {}

std::string ApplicationIdentity::displayName(const Properties& properties) const {
    const auto bundleID = bundleIdentifier(properties);
    if (!bundleID.empty() && names_) {
        // An announced id need not match a desktop file, so a missing or empty name falls through
        // to the client's own properties.
        if (auto name = names_(bundleID); name && !name->empty()) return *name;
    }
    if (const auto* name = nonEmptyValue(properties, kApplicationNameKey)) return *name;
    if (const auto* binary = nonEmptyValue(properties, kProcessBinaryKey)) return fileNameOf(*binary);
    return {};
}

std::string ApplicationIdentity::bundleIdentifier(const Properties& properties) const {
    if (const auto* appId = nonEmptyValue(properties, kFlatpakAppIdKey)) return *appId;
    if (const auto* appId = nonEmptyValue(properties, kApplicationIdKey)) return *appId;
    const auto* binary = nonEmptyValue(properties, kProcessBinaryKey);
    if (!binary) return {};
    const auto binaryName = fileNameOf(*binary);
    if (lookup_) {
        // The lookup is keyed by file name, as the index is, so "/opt/bin/player" is searched as
        // "player".
        if (auto desktopId = lookup_(binaryName); desktopId && !desktopId->empty()) return *desktopId;
    }
    return binaryName;
}

ApplicationIdentity::DesktopEntryLookup
ApplicationIdentity::desktopFileLookup(std::vector<fs::path> applicationDirectories) {
    return desktopFiles(std::move(applicationDirectories), {}).lookup;
}

ApplicationIdentity::DesktopFiles ApplicationIdentity::desktopFiles(std::vector<fs::path> applicationDirectories,
                                                                    const std::string& locale) {
    // Shared because both closures need the same index, and because std::function requires
    // copyable targets while the index holds a mutex and cannot be copied.
    auto index = std::make_shared<DesktopFileIndex>(std::move(applicationDirectories));
    auto keys = nameKeysFor(locale);
    return DesktopFiles{
        [index](const std::string& binaryName) { return index->find(binaryName); },
        [index, keys](const std::string& desktopId) { return index->name(desktopId, keys); },
    };
}

// The order sets precedence: the user's folder comes first, so its entries shadow system ones with
// the same id.
std::vector<fs::path> ApplicationIdentity::defaultApplicationDirectories() {
    std::vector<fs::path> dirs;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (dataHome && *dataHome) {
        dirs.push_back(fs::path(dataHome) / "applications");
    } else if (home && *home) {
        dirs.push_back(fs::path(home) / ".local/share/applications");
    }
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    // "/a::/b" has size 6: start 0 gives "/a", start 3 finds an empty item and skips it, start 4
    // gives "/b", and start 7 ends the loop.
    while (start <= list.size()) {
        const auto end = std::min(list.find(':', start), list.size());
        if (end > start) dirs.push_back(fs::path(list.substr(start, end - start)) / "applications");
        start = end + 1;
    }
    return dirs;
}

}  // namespace sorvane
