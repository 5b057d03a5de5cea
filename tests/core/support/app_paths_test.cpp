// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/app_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "support/temporary_folder.h"

namespace sorvane::support {
namespace {

// Checks how the data and config folders are worked out from environment variables, and how the
// data folder is created on disk. A map of variables is turned into a lookup function that answers
// nullopt for an absent name, so the cases don't depend on the environment of the test process.
// The lambda keeps its own copy of the map and stays valid after the argument is gone. A variable
// set to an empty string is still found, which keeps it distinct from an absent one.
AppPaths::Environment environmentOf(std::map<std::string, std::string> values) {
    return [values](const std::string& name) -> std::optional<std::string> {
        auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    };
}

TEST(AppPaths, FollowsTheXdgBaseFoldersWithHomeFallbacks) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::optional<std::string> data;
        std::optional<std::string> config;
    };
    // An expected nullopt means no folder can be named. With XDG_DATA_HOME alone, data resolves to
    // /data/Zephra but config has neither its own variable nor a HOME to fall back on.
    const Case cases[] = {
        {{{"HOME", "/home/ann"}}, "/home/ann/.local/share/Zephra", "/home/ann/.config/Zephra"},
        {{{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/data"}, {"XDG_CONFIG_HOME", "/conf"}},
         "/data/Zephra",
         "/conf/Zephra"},
        // Empty and relative base folders are ignored, as the XDG rules ask.
        {{{"HOME", "/home/ann"}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", "rel/conf"}},
         "/home/ann/.local/share/Zephra",
         "/home/ann/.config/Zephra"},
        {{{"XDG_DATA_HOME", "/data"}}, "/data/Zephra", std::nullopt},
        {{{"HOME", "relative"}}, std::nullopt, std::nullopt},
        {{}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.environment));
        const auto environment = environmentOf(c.environment);
        const auto data = AppPaths::dataFolder(environment);
        const auto config = AppPaths::configFolder(environment);
        EXPECT_EQ(data ? std::optional(data->string()) : std::nullopt, c.data);
        EXPECT_EQ(config ? std::optional(config->string()) : std::nullopt, c.config);
    }
    EXPECT_EQ(AppPaths::settingsFile(environmentOf({{"XDG_CONFIG_HOME", "/conf"}}))->string(),
              "/conf/Zephra/defaults.json");
}

TEST(AppPaths, CreatesTheDataFolderPrivate) {
    testing::TemporaryFolder folder;
    const auto environment = environmentOf({{"XDG_DATA_HOME", (folder.path() / "share").string()}});
    const auto created = AppPaths::ensureDataFolder(environment);
    ASSERT_TRUE(created);
    struct stat info {};
    ASSERT_EQ(::stat(created->c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // With no variables at all there is no path to create, and the call must report that.
    EXPECT_EQ(AppPaths::ensureDataFolder(environmentOf({})), std::nullopt);
}

}  // namespace
}  // namespace sorvane::support
