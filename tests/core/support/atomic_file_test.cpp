// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "support/file_size_limit.h"
#include "support/temporary_folder.h"

namespace sorvane::support {
namespace {

namespace fs = std::filesystem;

// Checks the helpers that write, read, copy and clean up whole files, mainly for what they leave
// on disk when they succeed and when they fail. Tests work in a temporary folder and usually
// finish by counting its entries, since a forgotten temporary file would raise the count. Calls
// that return an error code are wrapped in EXPECT_FALSE for success and EXPECT_TRUE for failure,
// because an error code converts to true when it holds an error. The permission helper masks the
// mode to its nine permission bits, so it can be compared with values such as 0600.
mode_t modeOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

// Counts the direct entries of the folder. Names starting with a dot are included, which matters
// because the temporaries have such names.
std::size_t entriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(AtomicFile, WritesReplacesAndReadsWholeFilesWithTheGivenMode) {
    testing::TemporaryFolder folder;
    const fs::path file = folder.path() / "data.json";
    EXPECT_FALSE(AtomicFile::write(file, "first version, rather long"));
    EXPECT_EQ(modeOf(file), 0600u);
    // The new text is shorter than the first, so any remains of the old content would show up in
    // the read below. The mode changes along with the content, from the default 0600 to 0640.
    EXPECT_FALSE(AtomicFile::write(file, "second", 0640));
    EXPECT_EQ(AtomicFile::read(file), "second");
    EXPECT_EQ(modeOf(file), 0640u);
    EXPECT_FALSE(AtomicFile::write(file, ""));
    EXPECT_EQ(AtomicFile::read(file), "");
    EXPECT_EQ(entriesIn(folder.path()), 1u);  // no temporary file left behind
}

TEST(AtomicFile, FailedWriteLeavesNothingBehind) {
    testing::TemporaryFolder folder;
    // The parent folder is missing and must not be created by the write: the count at the end
    // allows just the "taken" folder.
    EXPECT_TRUE(AtomicFile::write(folder.path() / "missing" / "data.json", "x"));
    fs::create_directory(folder.path() / "taken");
    EXPECT_TRUE(AtomicFile::write(folder.path() / "taken", "x"));  // a folder cannot be replaced by a file
    EXPECT_TRUE(fs::is_directory(folder.path() / "taken"));
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

// A file linked from elsewhere (a dotfiles repository) is written through: the link stays a link, the
// file at the end of its chain receives the new content, and no temporary is left in either folder.
TEST(AtomicFile, WritesThroughASymbolicLinkAndKeepsIt) {
    struct Case {
        const char* label;
        std::function<void(const fs::path& link, const fs::path& target)> makeLink;
        bool targetExists;
    };
    const Case cases[] = {
        {"absolute", [](const fs::path& link, const fs::path& target) { fs::create_symlink(target, link); }, true},
        {"relative", [](const fs::path& link, const fs::path&) { fs::create_symlink("../dotfiles/data.json", link); },
         true},
        {"through a second link",
         [](const fs::path& link, const fs::path& target) {
             // The second link is placed beside the target, which is why the dotfiles folder may
             // hold two entries at the end instead of one.
             fs::create_symlink(target, target.parent_path() / "middle.json");
             fs::create_symlink(target.parent_path() / "middle.json", link);
         },
         true},
        {"naming nothing yet", [](const fs::path& link, const fs::path& target) { fs::create_symlink(target, link); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing::TemporaryFolder folder;
        fs::create_directories(folder.path() / "app");
        fs::create_directories(folder.path() / "dotfiles");
        const fs::path link = folder.path() / "app" / "data.json";
        const fs::path target = folder.path() / "dotfiles" / "data.json";
        if (c.targetExists) std::ofstream(target) << "old";
        c.makeLink(link, target);
        // The leftover lies beside the target, not beside the link. Being removed through the
        // link's path shows that the cleanup follows the link to the folder where the real file
        // lives.
        std::ofstream(target.parent_path() / ".data.json.partial-Ab3xZ9") << "left by an interrupted write";
        EXPECT_EQ(AtomicFile::removeLeftoverTemporaries(link), 1);

        EXPECT_FALSE(AtomicFile::write(link, "new"));
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(AtomicFile::read(target), "new");
        // One entry means the link alone: a temporary made beside it would be the second.
        EXPECT_EQ(entriesIn(folder.path() / "app"), 1u);
        EXPECT_EQ(entriesIn(folder.path() / "dotfiles"),
                  fs::exists(folder.path() / "dotfiles" / "middle.json") ? 2u : 1u);
    }
}

// A link that cannot be written through is an error, and the link (and whatever it names) stays as it
// was, so the caller still holds the content it could not write and nothing on disk is replaced.
TEST(AtomicFile, ALinkThatCannotBeWrittenThroughIsAnErrorAndStays) {
    testing::TemporaryFolder folder;
    // Three ways to fail: two links naming each other, a link naming itself, and a link whose
    // target lies in a folder that doesn't exist. The last one is no loop, but there is nowhere to
    // create the file.
    const fs::path loop = folder.path() / "loop.json";
    fs::create_symlink("other.json", loop);
    fs::create_symlink("loop.json", folder.path() / "other.json");
    const fs::path self = folder.path() / "self.json";
    fs::create_symlink("self.json", self);
    const fs::path intoNowhere = folder.path() / "nowhere.json";
    fs::create_symlink(folder.path() / "missing" / "data.json", intoNowhere);

    for (const fs::path& link : {loop, self, intoNowhere}) {
        SCOPED_TRACE(link.filename().string());
        // The stored link text is compared before and after, because a link replaced by a
        // different link would still pass the is_symlink check.
        const fs::path before = fs::read_symlink(link);
        EXPECT_TRUE(AtomicFile::write(link, "new"));
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), before);
    }
    std::error_code error;
    AtomicFile::writeTarget(loop, error);
    EXPECT_EQ(error, std::errc::too_many_symbolic_link_levels);
    EXPECT_EQ(entriesIn(folder.path()), 4u);  // the four links, no temporary
}

TEST(AtomicFile, ReadRefusesMissingFoldersAndOversizedFiles) {
    testing::TemporaryFolder folder;
    const fs::path file = folder.path() / "big";
    std::ofstream(file) << std::string(100, 'x');
    // The limit is inclusive: 100 bytes pass with a limit of 100 and are refused with 99.
    EXPECT_EQ(AtomicFile::read(file, 100)->size(), 100u);
    EXPECT_EQ(AtomicFile::read(file, 99), std::nullopt);
    EXPECT_EQ(AtomicFile::read(folder.path() / "absent"), std::nullopt);
    EXPECT_EQ(AtomicFile::read(folder.path()), std::nullopt);
}

TEST(AtomicFile, LoadTellsAMissingFileFromOneThatCannotBeRead) {
    testing::TemporaryFolder folder;
    const fs::path regular = folder.path() / "regular";
    std::ofstream(regular) << "abc";
    const fs::path fifo = folder.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // no writer: a blocking open would never return
    fs::create_directory(folder.path() / "folder");
    using Status = AtomicFile::ReadResult::Status;
    struct Case {
        fs::path path;
        std::size_t limit;
        Status status;
        std::errc error;
    };
    // std::errc() in the last column means no error is expected. A missing file is not an error,
    // but a path that runs through a regular file is unreadable rather than missing. The three
    // bytes of "abc" just fit a limit of 3 and exceed a limit of 2.
    const Case cases[] = {
        {regular, 3, Status::read, std::errc()},
        {folder.path() / "absent", 3, Status::missing, std::errc()},
        {regular, 2, Status::unreadable, std::errc::file_too_large},
        {fifo, 3, Status::unreadable, std::errc::not_supported},
        {folder.path() / "folder", 3, Status::unreadable, std::errc::not_supported},
        {regular / "below", 3, Status::unreadable, std::errc::not_a_directory},
    };
    for (const auto& c : cases) {
        const auto result = AtomicFile::load(c.path, c.limit);
        EXPECT_EQ(result.status, c.status) << c.path;
        EXPECT_TRUE(c.error == std::errc() ? !result.error : result.error == c.error)
            << c.path << ": " << result.error.message();
        // Contents stay empty unless the status is read, so a caller never receives part of a file
        // that was too large.
        EXPECT_EQ(result.contents, c.status == Status::read ? "abc" : "") << c.path;
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(AtomicFile, DamagedCopiesNeverReplaceAnEarlierOne) {
    testing::TemporaryFolder folder;
    const fs::path file = folder.path() / "data.json";
    std::vector<fs::path> copies;
    // The file itself is never created here: the copy is made from the contents handed in. Three
    // copies in quick succession can fall into the same second, so a time stamp alone would not
    // keep their names apart.
    for (const char* contents : {"first", "second", "third"}) {
        SCOPED_TRACE(contents);
        std::error_code error;
        const auto copy = AtomicFile::keepDamagedCopy(file, contents, error);
        ASSERT_TRUE(copy) << error.message();
        // Searching backwards from position 0 can match just at the start, so this is a prefix
        // test.
        EXPECT_EQ(copy->filename().string().rfind("data.json.damaged-", 0), 0u) << *copy;
        EXPECT_EQ(modeOf(*copy), 0600u);
        copies.push_back(*copy);
    }
    EXPECT_EQ(AtomicFile::read(copies[0]), "first");
    EXPECT_EQ(AtomicFile::read(copies[1]), "second");
    EXPECT_EQ(AtomicFile::read(copies[2]), "third");
    EXPECT_EQ(entriesIn(folder.path()), 3u);
    // A name already in use is refused with file_exists, and the first copy keeps its text.
    EXPECT_EQ(AtomicFile::writeNew(copies[0], "again"), std::errc::file_exists);
    EXPECT_EQ(AtomicFile::read(copies[0]), "first");
}

TEST(AtomicFile, ACopyThatDoesNotFitLeavesNothingBehind) {
    testing::TemporaryFolder folder;
    std::error_code error;
    {
        // The 64 bytes of the copy exceed the limit of 16, so the write fails part way. The inner
        // block limits the lifetime of this object to the one call under test.
        testing::FileSizeLimit full(16);
        EXPECT_FALSE(AtomicFile::keepDamagedCopy(folder.path() / "data.json", std::string(64, 'x'), error));
    }
    EXPECT_EQ(error, std::errc::file_too_large);
    EXPECT_EQ(entriesIn(folder.path()), 0u);
}

// Asking whether a write would fit answers as the write would, changes nothing and leaves nothing:
// the file, and the file a link names, stay as they are.
TEST(AtomicFile, AProbeAnswersAsTheWriteWouldAndLeavesNothing) {
    testing::TemporaryFolder folder;
    const fs::path target = folder.path() / "kept.json";
    const fs::path link = folder.path() / "data.json";
    ASSERT_FALSE(AtomicFile::write(target, "old"));
    // The link is relative and resolves against its own folder, so the probe has to follow it just
    // as a write would.
    fs::create_symlink(target.filename(), link);
    EXPECT_FALSE(AtomicFile::probeWrite(link, 64 * 1024));
    {
        testing::FileSizeLimit full(16);
        // Exactly 16 bytes fit under the limit and 17 do not. The real write of 17 bytes must then
        // fail with the same error the probe gave.
        EXPECT_FALSE(AtomicFile::probeWrite(link, 16));
        EXPECT_EQ(AtomicFile::probeWrite(link, 17), std::errc::file_too_large);
        EXPECT_EQ(AtomicFile::write(link, std::string(17, 'x')), std::errc::file_too_large);
    }
    EXPECT_EQ(AtomicFile::probeWrite(folder.path() / "missing" / "data.json", 1), std::errc::no_such_file_or_directory);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(AtomicFile::read(target), "old");
    // Just the target and the link remain, so neither the probes nor the failed write left a
    // temporary.
    EXPECT_EQ(entriesIn(folder.path()), 2u);
}

TEST(AtomicFile, RemovesOnlyItsOwnLeftoverTemporaries) {
    testing::TemporaryFolder folder;
    const fs::path file = folder.path() / "data.json";
    // The flag tells whether the cleanup must remove the entry. A match needs the leading dot,
    // this file's name, optionally a damaged-copy stamp, then ".partial-" and exactly six letters
    // or digits. Hence five characters, seven characters, a hyphen among the six, or an extra part
    // in the name all leave the file alone.
    const std::pair<const char*, bool> entries[] = {
        {".data.json.partial-Ab3xZ9", true},
        {".data.json.damaged-20260101T000000Z.partial-q1W2e3", true},
        {".data.json.damaged-20260101T000000Z-2.partial-000000", true},
        {"data.json", false},
        {"data.json.damaged-20260101T000000Z", false},
        {".data.json.backup", false},  // the user's own copy, six letters like a random suffix
        {".data.json.Ab3xZ9", false},
        {".data.json.partial-Ab3xZ", false},
        {".data.json.partial-Ab3-Z9", false},
        {".data.json.extra.partial-Ab3xZ9", false},
        {".other.json.partial-Ab3xZ9", false},
        {".data.json.partial-Ab3xZ9x", false},
    };
    for (const auto& [name, ours] : entries) std::ofstream(folder.path() / name) << "x";
    // These two names fit the pattern, but a folder and a symbolic link are not regular files and
    // must stay. The count of 3 therefore covers just the entries flagged true.
    fs::create_directory(folder.path() / ".data.json.partial-F0lder");
    fs::create_symlink(folder.path() / "data.json", folder.path() / ".data.json.partial-L1nked");
    EXPECT_EQ(AtomicFile::removeLeftoverTemporaries(file), 3);
    for (const auto& [name, ours] : entries) EXPECT_EQ(fs::exists(folder.path() / name), !ours) << name;
    EXPECT_TRUE(fs::is_directory(folder.path() / ".data.json.partial-F0lder"));
    EXPECT_TRUE(fs::is_symlink(folder.path() / ".data.json.partial-L1nked"));
}

TEST(AtomicFile, SweepsAStoreFolderOfEveryTemporaryItWrote) {
    testing::TemporaryFolder folder;
    std::ofstream(folder.path() / ".a.lrc.partial-Ab3xZ9") << "x";
    std::ofstream(folder.path() / ".b.json.damaged-20260101T000000Z.partial-q1W2e3") << "x";
    std::ofstream(folder.path() / "a.lrc") << "kept";
    std::ofstream(folder.path() / ".b.json.backup") << "kept";
    // Nothing stands between the dot and "partial", so this name belongs to no file and is kept.
    std::ofstream(folder.path() / ".partial-Ab3xZ9") << "kept";
    EXPECT_EQ(AtomicFile::removeLeftoverTemporariesIn(folder.path()), 2);
    EXPECT_EQ(entriesIn(folder.path()), 3u);
    // A finished write must leave nothing to sweep, so the second pass finds 0.
    EXPECT_EQ(AtomicFile::write(folder.path() / "c.json", "new"), std::error_code());
    EXPECT_EQ(AtomicFile::removeLeftoverTemporariesIn(folder.path()), 0);
}

TEST(AtomicFile, CreatesMissingFoldersPrivateAndLeavesExistingOnes) {
    testing::TemporaryFolder folder;
    // The mode is set explicitly to something other than 0700. Otherwise the last mode check could
    // not tell an untouched folder from one that was made private.
    fs::permissions(folder.path(), fs::perms(0755));
    const fs::path nested = folder.path() / "a" / "b";
    EXPECT_FALSE(AtomicFile::createFolders(nested));
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(modeOf(folder.path() / "a"), 0700u);
    EXPECT_EQ(modeOf(nested), 0700u);
    EXPECT_EQ(modeOf(folder.path()), 0755u);
    EXPECT_FALSE(AtomicFile::createFolders(nested));  // already there
    std::ofstream(folder.path() / "file") << "x";
    // A regular file already at the path is an error, unlike the existing folder above.
    EXPECT_TRUE(AtomicFile::createFolders(folder.path() / "file"));
}

}  // namespace
}  // namespace sorvane::support
