// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/user_defaults.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "core/support/log.h"
#include "support/file_size_limit.h"

namespace sorvane::support {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh temporary folder and a settings path inside it, and removes the folder
// afterwards. The tests write raw file contents, open a store on the path, change values and then
// look at the file again, often through a second store, because only a reload shows what was
// really saved. Many of them start from damaged files and check two promises: undamaged entries
// are still read, and the original bytes are kept before a save replaces them.
class UserDefaultsFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "user-defaults-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so it needs the string's writable buffer.
        folder_ = mkdtemp(pattern.data());
        // The Zephra folder is not created here, so a first save has to create it.
        file_ = folder_ / "Zephra" / "defaults.json";
    }
    void TearDown() override { fs::remove_all(folder_); }

    void writeFile(const std::string& text) {
        fs::create_directories(file_.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the contents are
        // on disk before a store opens the file.
        std::ofstream(file_) << text;
    }
    static std::string readFile(const fs::path& path) {
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }

    fs::path folder_;
    fs::path file_;
};

// The values are picked to expose lossy storage. -9007199254740993 is -(2^53 + 1), which a double
// would round to ...992, and 3.0 has to come back as a double rather than an integer. Empty
// strings and empty byte arrays inside lists must survive as elements.
const std::vector<std::pair<std::string, UserDefaults::Value>> kEveryType = {
    {"bool", true},
    {"integer", std::int64_t{-9007199254740993}},
    {"double", 3.0},
    {"string", std::string("Zephra \xE2\x88\x9A")},
    {"bytes", UserDefaults::Bytes{0, 255, 1, 2, 3}},
    {"bools", std::vector<bool>{true, false}},
    {"integers", std::vector<std::int64_t>{1, -2}},
    {"doubles", std::vector<double>{0.5, -1.0}},
    {"strings", std::vector<std::string>{"a", ""}},
    {"byteArrays", std::vector<UserDefaults::Bytes>{{}, {7}, {8, 9}}},
};

TEST_F(UserDefaultsFile, EveryTypeSurvivesAReloadInAPrivateFile) {
    {
        UserDefaults defaults(file_);
        for (const auto& [key, value] : kEveryType) defaults.set(key, value);
        // Removing an entry after it was saved shows that removals reach the file too.
        defaults.remove("string");
        EXPECT_FALSE(defaults.lastSaveError());
    }
    struct stat info {};
    ASSERT_EQ(stat(file_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A single directory entry means the save left no temporary file beside the settings.
    EXPECT_EQ(std::distance(fs::directory_iterator(file_.parent_path()), fs::directory_iterator()), 1);

    UserDefaults reloaded(file_);
    for (const auto& [key, value] : kEveryType) {
        SCOPED_TRACE(key);
        if (key == "string") {
            EXPECT_FALSE(reloaded.contains(key));
        } else {
            EXPECT_EQ(reloaded.value(key), value);
        }
    }
    EXPECT_EQ(reloaded.get<double>("double"), 3.0);
    // Numbers convert in one direction only: a stored double is not read as an integer, even when
    // it is whole.
    EXPECT_EQ(reloaded.get<std::int64_t>("double"), std::nullopt);
    EXPECT_FALSE(reloaded.damagedCopy());

    reloaded.set("name", std::string("a\xFF"
                                     "b"));  // not UTF-8: saved with a replacement character
    EXPECT_FALSE(reloaded.lastSaveError());
    EXPECT_EQ(UserDefaults(file_).get<std::string>("name"), "a\xEF\xBF\xBD"
                                                            "b");
}

TEST_F(UserDefaultsFile, DamagedFileIsKeptBeforeItIsOverwritten) {
    struct Case {
        const char* contents;
        // What entry a should read as, with nothing meaning that it was lost along with the rest.
        std::optional<bool> survivor;
    };
    // The empty array is valid JSON, yet it counts as damage because the top level has to be an
    // object. An entry whose value does not fit its declared type, such as a double holding "x",
    // also marks the file as damaged while its neighbour is still read.
    const Case cases[] = {
        {"{\"a\": {\"type\": \"bool\", \"value\": tr", std::nullopt},
        {"[]", std::nullopt},
        {R"({"a": {"type": "bool", "value": true}, "b": {"type": "double", "value": "x"}})", true},
        {R"({"a": {"type": "bool", "value": true}, "b": {"type": "bytes", "value": "A="}})", true},
        // A bad byte, an out-of-range number or a cut-off end costs only the entry holding it.
        {"{\"a\": {\"type\": \"bool\", \"value\": true}, \"b\": {\"type\": \"string\", \"value\": \"\xFF\"}}", true},
        {"{\"\xC3\": {\"type\": \"bool\", \"value\": false}, \"a\": {\"type\": \"bool\", \"value\": true}}", true},
        {R"({"b": {"type": "double", "value": 1e400}, "a": {"type": "bool", "value": true}})", true},
        {R"({"a": {"type": "bool", "value": true}, "b": {"type": "string", "value": "cut)", true},
        {R"({"a": {"type": "bool", "value": true}} trailing)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents);
        writeFile(c.contents);
        std::optional<fs::path> copy;
        {
            UserDefaults defaults(file_);
            EXPECT_EQ(defaults.get<bool>("a"), c.survivor);
            // This change saves over the damaged file, so the copy must already hold the old
            // contents by then.
            defaults.set("c", std::int64_t{1});
            copy = defaults.damagedCopy();
        }
        ASSERT_TRUE(copy);
        // The copy is compared with the original text, including any invalid bytes, so nothing may
        // be repaired on the way.
        EXPECT_EQ(readFile(*copy), c.contents);
        EXPECT_TRUE(UserDefaults(file_).contains("c"));
        fs::remove(*copy);
    }
}

// Damage that breaks the file's structure (a quote or backslash inside a value, a bad byte on a quote,
// colon or bracket) costs only the entry it falls into: every entry after it is read, and the damaged
// one, when its name can be read, is named and its text kept under a backup entry.
TEST_F(UserDefaultsFile, DamageToTheStructureCostsOnlyTheEntryItFallsInto) {
    // Intact entries stand on both sides of the damage: a shows that reading reaches it, and z
    // that reading resumes after it.
    const std::string before = "{\n  \"a\": {\n    \"type\": \"bool\",\n    \"value\": true\n  },\n";
    const std::string after = ",\n  \"z\": {\n    \"type\": \"integer\",\n    \"value\": 7\n  }\n}\n";
    struct Case {
        const char* label;
        std::string damaged;  // the entry "s" as the file holds it
        bool named;
    };
    // The two unnamed cases damage the key's opening quote or the colon after it, so no name can
    // be recovered. In the last case the missing bracket leaves z nested inside s as far as
    // brackets go, yet z must still be found as an entry of its own.
    const Case cases[] = {
        {"a quote inside the value", "  \"s\": {\n    \"type\": \"string\",\n    \"value\": \"ke\"pt\"\n  }", true},
        {"a backslash on the value's last character",
         "  \"s\": {\n    \"type\": \"string\",\n    \"value\": \"kep\\\"\n  }", true},
        {"a bad byte on the key's opening quote",
         "  \xFFs\": {\n    \"type\": \"string\",\n    \"value\": \"kept\"\n  }", false},
        {"a bad byte on the colon", "  \"s\"\xFF {\n    \"type\": \"string\",\n    \"value\": \"kept\"\n  }", false},
        {"a closing bracket on the value's opening bracket",
         "  \"s\": }\n    \"type\": \"string\",\n    \"value\": \"kept\"\n  }", true},
        {"no closing bracket", "  \"s\": {\n    \"type\": \"string\",\n    \"value\": \"kept\"\n  ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeFile(before + c.damaged + after);
        UserDefaults defaults(file_);
        EXPECT_EQ(defaults.get<bool>("a"), true);
        EXPECT_EQ(defaults.get<std::int64_t>("z"), 7);
        EXPECT_FALSE(defaults.contains("s"));
        EXPECT_EQ(defaults.unreadableKeys(), c.named ? std::vector<std::string>{"s"} : std::vector<std::string>{});
        if (c.named) {
            // The backup is an ordinary string entry under the damaged key plus ".unreadable", so
            // it can be read like any other setting.
            const std::optional<std::string> kept = defaults.get<std::string>("s.unreadable");
            ASSERT_TRUE(kept);
            EXPECT_NE(kept->find("\"type\": \"string\""), std::string::npos) << *kept;
        }
        ASSERT_TRUE(defaults.damagedCopy());
        fs::remove(*defaults.damagedCopy());
    }
}

// A bytes value whose base64 text holds a bad byte or is cut off is read around the damage: every
// group of four characters without damage gives its bytes, a damaged group three 0xFF bytes, and the
// text as stored stays at hand until the entry is written again.
TEST_F(UserDefaultsFile, DamagedBase64IsDecodedAroundTheDamage) {
    using Bytes = UserDefaults::Bytes;
    struct Case {
        const char* label;
        std::string stored;  // the value's text in the file, closing quote and the rest included
        // Damaged groups are filled rather than skipped, so later bytes keep their offsets: a bad
        // fourth character turns bytes 3 to 5 into 0xFF and G still sits at index 6. A text that
        // ends after two characters of a group yields that group's one complete byte, as R0 gives
        // G.
        Bytes salvaged;
        std::string kept;  // the text kept for the backup (invalid UTF-8 replaced)
    };
    // "QUJDREVGR0hJ" is "ABCDEFGHI".
    const Case cases[] = {
        {"a byte outside the alphabet",
         "QUJD!EVGR0hJ\"}}",
         {'A', 'B', 'C', 0xFF, 0xFF, 0xFF, 'G', 'H', 'I'},
         "QUJD!EVGR0hJ"},
        {"an invalid UTF-8 byte",
         "QUJDREVG\xFF"
         "0hJ\"}}",
         {'A', 'B', 'C', 'D', 'E', 'F', 0xFF, 0xFF, 0xFF},
         "QUJDREVG\xEF\xBF\xBD"
         "0hJ"},
        {"padding in the middle", "QU=DREVGR0hJ\"}}", {0xFF, 0xFF, 0xFF, 'D', 'E', 'F', 'G', 'H', 'I'}, "QU=DREVGR0hJ"},
        {"cut off within a group", "QUJDREVGR0\"}}", {'A', 'B', 'C', 'D', 'E', 'F', 'G'}, "QUJDREVGR0"},
        {"the file cut off within the text",
         "QUJDREVGR0hJ",
         {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'},
         "QUJDREVGR0hJ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The stored text follows directly after the opening quote, so each case decides for
        // itself whether the quote and brackets are ever closed.
        writeFile(R"({"a": {"type": "bool", "value": true}, "r": {"type": "bytes", "value": ")" + c.stored);
        UserDefaults defaults(file_);
        EXPECT_EQ(defaults.get<bool>("a"), true);
        EXPECT_EQ(defaults.get<Bytes>("r"), c.salvaged);
        EXPECT_EQ(defaults.partlyReadText("r"), c.kept);
        ASSERT_TRUE(defaults.damagedCopy()) << "the file as it was is kept too";
        defaults.set("r", Bytes{1});
        // Once the entry is written again, the old text no longer describes its value and is
        // dropped.
        EXPECT_FALSE(defaults.partlyReadText("r"));
        fs::remove(*defaults.damagedCopy());
    }
    writeFile(R"({"r": {"type": "bytes", "value": "QUJD"}, "s": {"type": "string", "value": "QU!D"}})");
    UserDefaults whole(file_);
    EXPECT_FALSE(whole.partlyReadText("r")) << "a value read whole";
    // The same kind of odd character is harmless in a string entry, because only bytes values are
    // decoded as base64.
    EXPECT_EQ(whole.get<std::string>("s"), "QU!D");
}

// A settings file linked into another folder (a dotfiles repository) keeps receiving every save: the
// link stays a link, the file it names is replaced whole, and no temporary is left in either folder.
TEST_F(UserDefaultsFile, ASymlinkedFileIsWrittenThroughAndStaysALink) {
    struct Case {
        const char* label;
        std::function<fs::path(const fs::path& target)> link;  // what the link holds
        bool targetExists;
    };
    // The relative link has to be resolved from the folder that holds it, not from the working
    // directory. The third case starts with a dangling link, where the first save must create the
    // target.
    const Case cases[] = {
        {"absolute", [](const fs::path& target) { return target; }, true},
        {"relative", [](const fs::path&) { return fs::path("../dotfiles/zephra.json"); }, true},
        {"naming nothing yet", [](const fs::path& target) { return target; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(folder_ / "dotfiles");
        fs::remove_all(file_.parent_path());
        fs::create_directories(folder_ / "dotfiles");
        fs::create_directories(file_.parent_path());
        const fs::path target = folder_ / "dotfiles" / "zephra.json";
        if (c.targetExists) std::ofstream(target) << R"({"a": {"type": "bool", "value": true}})";
        fs::create_symlink(c.link(target), file_);
        {
            UserDefaults defaults(file_);
            EXPECT_EQ(defaults.get<bool>("a"), c.targetExists ? std::optional(true) : std::nullopt);
            defaults.set("b", std::int64_t{2});
            EXPECT_TRUE(defaults.keepsChanges());
        }
        // Renaming a new file over the path itself would replace the link and leave the target
        // stale.
        EXPECT_TRUE(fs::is_symlink(file_));
        // Opening the target directly proves that the value arrived there and is not merely
        // visible through the link.
        EXPECT_EQ(UserDefaults(target).get<std::int64_t>("b"), 2);
        for (const fs::path& place : {file_.parent_path(), target.parent_path()}) {
            std::size_t entries = 0;
            for ([[maybe_unused]] const auto& entry : fs::directory_iterator(place)) ++entries;
            EXPECT_EQ(entries, 1u) << place;
        }
    }
}

TEST_F(UserDefaultsFile, EachDamagedLoadKeepsItsOwnCopy) {
    std::vector<fs::path> copies;
    for (const std::string contents : {"[1]", "[2]"}) {
        SCOPED_TRACE(contents);
        writeFile(contents);
        UserDefaults defaults(file_);
        ASSERT_TRUE(defaults.damagedCopy());
        copies.push_back(*defaults.damagedCopy());
    }
    // Both loads damage the same path, so a fixed name for the copy would let the second overwrite
    // the first.
    ASSERT_NE(copies[0], copies[1]);
    EXPECT_EQ(readFile(copies[0]), "[1]");
    EXPECT_EQ(readFile(copies[1]), "[2]");
}

// A file that exists but cannot be read, or whose damaged copy cannot be made, is left exactly as
// it is; the store runs on in memory and reports every save as failed.
TEST_F(UserDefaultsFile, NeverOverwritesAFileItCouldNotKeep) {
    fs::create_directories(file_.parent_path());
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> check;
    };
    // Entry b is a bare number instead of an object with a type and a value, which is enough to
    // make the file count as damaged.
    const std::string damaged = "{\"a\": {\"type\": \"bool\", \"value\": true}, \"b\": 1}";
    // Opening a FIFO for reading normally blocks until a writer appears, so the first case would
    // hang if the store opened it like a regular file. Each check then confirms that the original
    // object is still in place.
    const Case cases[] = {
        {"fifo", [&] { ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0); }, [&] { EXPECT_TRUE(fs::is_fifo(file_)); }},
        {"folder", [&] { fs::create_directory(file_); }, [&] { EXPECT_TRUE(fs::is_directory(file_)); }},
        {"damaged, no room for its copy", [&] { writeFile(damaged); }, [&] { EXPECT_EQ(readFile(file_), damaged); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        {
            // The limit starts after the case is prepared, so the setup can write freely. Eight
            // bytes are too few for a copy of the damaged text.
            testing::FileSizeLimit full(8);
            UserDefaults defaults(file_);
            defaults.set("c", std::int64_t{1});
            EXPECT_EQ(defaults.get<std::int64_t>("c"), 1);
            ASSERT_TRUE(defaults.lastSaveError());
            EXPECT_NE(defaults.lastSaveError()->find("left unchanged"), std::string::npos) << *defaults.lastSaveError();
            EXPECT_FALSE(defaults.flush());
            EXPECT_FALSE(defaults.damagedCopy());
        }
        c.check();
        // A copy that failed halfway must be cleaned up, leaving only the original in the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(file_.parent_path()), fs::directory_iterator()), 1);
        fs::remove_all(file_);
    }
}

TEST_F(UserDefaultsFile, FailedSavesAreReportedAndRetriedByFlush) {
    fs::create_directories(file_.parent_path());
    UserDefaults defaults(file_);
    std::vector<std::string> logged;
    {
        log::ScopedSink sink([&](log::Level, std::string_view category, std::string_view message) {
            logged.push_back(std::string(category) + ": " + std::string(message));
        });
        // The limit ends with this block, as does the log sink, so the flush further down runs
        // with room to write.
        testing::FileSizeLimit full(8);
        defaults.set("name", std::string(64, 'x'));
        ASSERT_TRUE(defaults.lastSaveError());
        EXPECT_FALSE(defaults.flush());
    }
    ASSERT_EQ(logged.size(), 1u);  // one line per new failure, not one per attempt
    EXPECT_EQ(logged[0], "settings: " + *defaults.lastSaveError());
    // No value is set again here: the store remembers that its last change is unsaved, and flush
    // writes it from memory.
    EXPECT_TRUE(defaults.flush());
    EXPECT_FALSE(defaults.lastSaveError());
    EXPECT_EQ(UserDefaults(file_).get<std::string>("name"), std::string(64, 'x'));
}

TEST_F(UserDefaultsFile, RemovesTemporariesOfInterruptedSaves) {
    writeFile("{}");
    // Only names built from this store's own file name and the partial marker are removed. The
    // second file belongs to another settings file and the third lacks the marker, so both must
    // stay.
    const fs::path leftover = file_.parent_path() / ".defaults.json.partial-k3Jq0Z";
    const fs::path foreign = file_.parent_path() / ".other.json.partial-k3Jq0Z";
    const fs::path usersBackup = file_.parent_path() / ".defaults.json.backup";
    for (const fs::path& path : {leftover, foreign, usersBackup}) std::ofstream(path) << "{";
    // The cleanup happens while the store is opened, before any value is set.
    UserDefaults defaults(file_);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_TRUE(fs::exists(usersBackup));
}

TEST(UserDefaults, ChangeCallbacksFireOncePerRealChange) {
    UserDefaults defaults;
    std::vector<std::string> seen;
    auto id = defaults.observe("volume", [&](const std::string& key) { seen.push_back(key); });
    defaults.observe("other", [&](const std::string& key) { seen.push_back(key); });
    defaults.set("volume", 0.5);
    defaults.set("volume", 0.5);  // unchanged
    defaults.set("volume", 0.25);
    defaults.remove("volume");
    defaults.remove("volume");  // already gone
    defaults.set("unwatched", true);
    // The three calls come from 0.5, 0.25 and the first removal. Setting an equal value or
    // removing a missing key stays silent, and an observer hears only about its own key.
    EXPECT_EQ(seen, (std::vector<std::string>{"volume", "volume", "volume"}));
    defaults.removeObserver(id);
    defaults.set("volume", 1.0);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(UserDefaultsFile, InvalidUtf8IsReplacedSoEverySaveSucceeds) {
    UserDefaults defaults(file_);
    defaults.set("name", std::string("Cans \xFF"));
    defaults.set("names", std::vector<std::string>{"ok", "\xC3"});
    EXPECT_FALSE(defaults.lastSaveError());
    // The replacement already happens in memory when the value is set, so a running program and
    // one that reloads the file see the same text.
    EXPECT_EQ(defaults.get<std::string>("name"), "Cans \uFFFD");
    UserDefaults reloaded(file_);
    EXPECT_EQ(reloaded.get<std::string>("name"), "Cans \uFFFD");
    EXPECT_EQ(reloaded.get<std::vector<std::string>>("names"), (std::vector<std::string>{"ok", "\uFFFD"}));
}

TEST(UserDefaults, NonFiniteNumbersAreRefusedAndChangeNothing) {
    UserDefaults defaults;
    defaults.set("gain", 1.0);
    EXPECT_THROW(defaults.set("gain", NAN), std::invalid_argument);
    // One infinite element refuses the whole list, and the key is not created.
    EXPECT_THROW(defaults.set("gains", std::vector<double>{1.0, INFINITY}), std::invalid_argument);
    EXPECT_EQ(defaults.get<double>("gain"), 1.0);
    EXPECT_FALSE(defaults.contains("gains"));
    defaults.set("label", std::string("x"));
    EXPECT_EQ(defaults.get<std::string>("label"), "x");
    // The refused calls leave no trace in the key list, and the store goes on accepting values
    // after them.
    EXPECT_EQ(defaults.keys(), (std::vector<std::string>{"gain", "label"}));
}

}  // namespace
}  // namespace sorvane::support
