#include "core/support/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/temporary_folder.h"

namespace sorvane::support {
namespace {

namespace fs = std::filesystem;

mode_t modeOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

std::size_t entriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(AtomicFile, WritesReplacesAndReadsWholeFilesWithTheGivenMode) {
    testing::TemporaryFolder folder;
    const fs::path file = folder.path() / "data.json";
    EXPECT_FALSE(AtomicFile::write(file, "first version, rather long"));
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_FALSE(AtomicFile::write(file, "second", 0640));
    EXPECT_EQ(AtomicFile::read(file), "second");
    EXPECT_EQ(modeOf(file), 0640u);
    EXPECT_FALSE(AtomicFile::write(file, ""));
    EXPECT_EQ(AtomicFile::read(file), "");
    EXPECT_EQ(entriesIn(folder.path()), 1u);  // no temporary file left behind
}

TEST(AtomicFile, FailedWriteLeavesNothingBehind) {
    testing::TemporaryFolder folder;
    EXPECT_TRUE(AtomicFile::write(folder.path() / "missing" / "data.json", "x"));
    fs::create_directory(folder.path() / "taken");
    EXPECT_TRUE(AtomicFile::write(folder.path() / "taken", "x"));  // a folder cannot be replaced by a file
    EXPECT_TRUE(fs::is_directory(folder.path() / "taken"));
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(AtomicFile, ReadRefusesMissingFoldersAndOversizedFiles) {
    testing::TemporaryFolder folder;
    const fs::path file = folder.path() / "big";
    std::ofstream(file) << std::string(100, 'x');
    EXPECT_EQ(AtomicFile::read(file, 100)->size(), 100u);
    EXPECT_EQ(AtomicFile::read(file, 99), std::nullopt);
    EXPECT_EQ(AtomicFile::read(folder.path() / "absent"), std::nullopt);
    EXPECT_EQ(AtomicFile::read(folder.path()), std::nullopt);
}

TEST(AtomicFile, CreatesMissingFoldersPrivateAndLeavesExistingOnes) {
    testing::TemporaryFolder folder;
    fs::permissions(folder.path(), fs::perms(0755));
    const fs::path nested = folder.path() / "a" / "b";
    EXPECT_FALSE(AtomicFile::createFolders(nested));
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(modeOf(folder.path() / "a"), 0700u);
    EXPECT_EQ(modeOf(nested), 0700u);
    EXPECT_EQ(modeOf(folder.path()), 0755u);
    EXPECT_FALSE(AtomicFile::createFolders(nested));  // already there
    std::ofstream(folder.path() / "file") << "x";
    EXPECT_TRUE(AtomicFile::createFolders(folder.path() / "file"));
}

}  // namespace
}  // namespace sorvane::support
