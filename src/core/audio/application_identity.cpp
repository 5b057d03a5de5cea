/*
 * Turns the properties of an audio client into one identifier, falling back from ids the client
 * states to a search of desktop files by program name. The search uses an index from program name
 * to desktop file id, built by listing the application directories, parsing the files and taking
 * the program from the Exec line. Each search first compares the directories' modification times
 * with those of the last build and rebuilds the index on a difference, all under one mutex.
 */
#include "core/audio/application_identity.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <system_error>

namespace sorvane {
namespace fs = std::filesystem;

namespace {

std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Treats an empty value like an absent key, so bundleIdentifier falls through to its next source.
// The pointer refers into `properties` and is valid only while that entry exists.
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
            // A quote starts a word even if nothing stands inside it, so "" yields an empty
            // argument rather than none.
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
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
    // For `env LANG=C /usr/bin/player %U` the index moves past `env` and `LANG=C`, and the result
    // is `player`. If nothing follows the prefix the result is empty, and rebuild skips the entry.
    if (i < words.size() && fileNameOf(words[i]) == "env") {
        ++i;
        while (i < words.size() && words[i].find('=') != std::string::npos) ++i;
    }
    return i < words.size() ? fileNameOf(words[i]) : std::string();
}

struct DesktopEntry {
    std::string exec;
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
            // Other groups, such as those of desktop actions, can have an Exec of their own, which
            // must not replace the main one.
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup) continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        // For an empty or all-blank value find_first_not_of gives npos, and the erase then clears
        // the whole string.
        value.erase(0, value.find_first_not_of(' '));
        if (key == "Exec") entry.exec = value;
        if (key == "Hidden") entry.hidden = value == "true";
        if (key == "NoDisplay") entry.noDisplay = value == "true";
    }
    return entry;
}

// The desktop file id: the path below the applications folder with '/' as '-', without ".desktop".
std::string desktopFileId(const fs::path& root, const fs::path& file) {
    std::string id = file.lexically_relative(root).generic_string();
    // Relies on the name ending in ".desktop", which desktopFilesUnder ensures. Below the root,
    // `kde/player.desktop` becomes `kde-player`.
    id.resize(id.size() - std::string(".desktop").size());
    std::replace(id.begin(), id.end(), '/', '-');
    return id;
}

// Maps program names to desktop file ids. find holds the mutex through the check, the rebuild and
// the search, so several threads may share one index, but callers wait while another one's rebuild
// reads files.
class DesktopFileIndex {
public:
    explicit DesktopFileIndex(std::vector<fs::path> directories) : directories_(std::move(directories)) {}

    std::optional<std::string> find(const std::string& binaryName) {
        std::lock_guard lock(mutex_);
        const auto stamps = directoryStamps();
        if (!built_ || stamps != stamps_) rebuild(stamps);
        const auto it = idsByProgram_.find(binaryName);
        if (it == idsByProgram_.end()) return std::nullopt;
        return it->second;
    }

private:
    using Stamps = std::vector<std::optional<fs::file_time_type>>;

    Stamps directoryStamps() const {
        Stamps stamps;
        for (const auto& dir : directories_) {
            std::error_code error;
            const auto time = fs::last_write_time(dir, error);
            // A directory that cannot be read is recorded as nullopt, which differs from every
            // time, so its later appearance also causes a rebuild.
            stamps.push_back(error ? std::nullopt : std::optional(time));
        }
        return stamps;
    }

    void rebuild(const Stamps& stamps) {
        idsByProgram_.clear();
        std::map<std::string, std::string> hiddenFromMenus;  // used only when no shown entry runs it
        std::set<std::string> seenIds;  // a file in an earlier directory shadows one with the same id
        for (const auto& dir : directories_) {
            for (const auto& file : desktopFilesUnder(dir)) {
                const auto id = desktopFileId(dir, file);
                // The id is claimed before the file is read, so a Hidden entry in an earlier
                // directory also suppresses the file with the same id in a later one.
                if (!seenIds.insert(id).second) continue;
                const auto entry = readDesktopEntry(file);
                if (!entry || entry->hidden) continue;
                const auto program = programOfExec(entry->exec);
                if (program.empty()) continue;
                auto& target = entry->noDisplay ? hiddenFromMenus : idsByProgram_;
                // emplace keeps the entry already there: when two files run the same program, the
                // earlier directory wins, and within one directory the path that sorts first.
                target.emplace(program, id);
            }
        }
        // Has to wait until all directories are read, because a shown entry in the last directory
        // still beats a NoDisplay one in the first.
        for (auto& [program, id] : hiddenFromMenus) idsByProgram_.emplace(program, id);
        // These stamps were taken before the files were listed, so a directory modified during the
        // rebuild no longer matches at the next find.
        stamps_ = stamps;
        built_ = true;
    }

    // Every *.desktop file below `dir`, sorted so the result does not depend on listing order.
    static std::vector<fs::path> desktopFilesUnder(const fs::path& dir) {
        std::vector<fs::path> files;
        std::error_code error;
        fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, error);
        // An error, such as a missing directory, ends the walk and keeps the files found so far.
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
};

}  // namespace

ApplicationIdentity::ApplicationIdentity() : ApplicationIdentity(desktopFileLookup(defaultApplicationDirectories())) {}

ApplicationIdentity::ApplicationIdentity(DesktopEntryLookup lookup) : lookup_(std::move(lookup)) {}

std::string ApplicationIdentity::bundleIdentifier(const Properties& properties) const {
    if (const auto* appId = nonEmptyValue(properties, kFlatpakAppIdKey)) return *appId;
    if (const auto* appId = nonEmptyValue(properties, kApplicationIdKey)) return *appId;
    const auto* binary = nonEmptyValue(properties, kProcessBinaryKey);
    if (!binary) return {};
    const auto binaryName = fileNameOf(*binary);
    if (lookup_) {
        // An empty id from the lookup counts as no match, and the binary's file name is used
        // instead.
        if (auto desktopId = lookup_(binaryName); desktopId && !desktopId->empty()) return *desktopId;
    }
    return binaryName;
}

ApplicationIdentity::DesktopEntryLookup
ApplicationIdentity::desktopFileLookup(std::vector<fs::path> applicationDirectories) {
    // A std::function must be copyable and the index holds a mutex, so the lambda owns it through
    // a shared_ptr; copies of the lookup share one index, which lives as long as the last of them.
    auto index = std::make_shared<DesktopFileIndex>(std::move(applicationDirectories));
    return [index](const std::string& binaryName) { return index->find(binaryName); };
}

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
    while (start <= list.size()) {
        // Without a further colon, find gives npos and min turns it into the end of the list. For
        // `/a::/b` the pieces are 0 to 2, the empty 3 to 3, which is skipped, and 4 to 6.
        const auto end = std::min(list.find(':', start), list.size());
        if (end > start) dirs.push_back(fs::path(list.substr(start, end - start)) / "applications");
        start = end + 1;
    }
    return dirs;
}

}  // namespace sorvane
