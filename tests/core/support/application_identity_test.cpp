// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/application_identity.h"

#include <gtest/gtest.h>

#include <fstream>

namespace sorvane {
namespace {

namespace fs = std::filesystem;

// Checks how the properties of a PipeWire client become an application id and a display name, and
// how desktop files supply both. The fixture gives a test its own user and system folder, named
// after the process id and the test, so that parallel runs don't collide. Tests write desktop
// files there and pass the user folder first, which lets a user file win over a system file with
// the same id. The tests without the fixture use small lambdas in place of desktop files, or check
// the default folder list by changing the process environment and putting it back.
class TempApplicationDirs : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("zephra-identity-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed before TearDown may have left this folder behind, and process ids
        // are reused, so old desktop files are cleared before the new folders are made.
        fs::remove_all(root_);
        fs::create_directories(user());
        fs::create_directories(system());
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path user() const { return root_ / "user"; }
    fs::path system() const { return root_ / "system"; }

    // Creates the parent folders first, so a file in a subfolder such as kde4 needs no extra step.
    // The stream is a temporary that closes at the end of its statement, so the text is in the
    // file when the next lookup runs.
    static void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    fs::path root_;
};

TEST(ApplicationIdentity, TakesTheFirstKnownPropertyInOrder) {
    const ApplicationIdentity identity([](const std::string& binary) -> std::optional<std::string> {
        if (binary == "vlc") return "org.videolan.VLC";
        return std::nullopt;
    });
    struct Case {
        ApplicationIdentity::Properties properties;
        std::string expected;
    };
    // An empty portal id counts as absent, so the second case moves on to application.id. A client
    // with just an application.name gets an empty id, because that name is not used as an
    // identifier.
    const Case cases[] = {
        {{{"pipewire.access.portal.app_id", "com.spotify.Client"},
          {"application.id", "spotify"},
          {"application.process.binary", "spotify"}},
         "com.spotify.Client"},
        {{{"pipewire.access.portal.app_id", ""},
          {"application.id", "org.kde.elisa"},
          {"application.process.binary", "elisa"}},
         "org.kde.elisa"},
        {{{"application.process.binary", "vlc"}}, "org.videolan.VLC"},
        {{{"application.process.binary", "/usr/bin/vlc"}}, "org.videolan.VLC"},
        {{{"application.process.binary", "mpv"}}, "mpv"},
        {{{"application.name", "Some Game"}}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(identity.bundleIdentifier(c.properties), c.expected) << c.expected;
}

TEST_F(TempApplicationDirs, FindsTheDesktopFileWhoseExecRunsTheBinary) {
    // The Exec line in the action group must not count, which is why looking up "other" finds
    // nothing.
    write(system() / "org.videolan.VLC.desktop",
          "[Desktop Entry]\nName=VLC\nExec=/usr/bin/vlc --started-from-file %U\n[Desktop Action x]\nExec=other\n");
    // The program is not the first word here: env and its two assignments have to be passed over
    // to reach mpv.
    write(system() / "io.mpv.Mpv.desktop",
          "[Desktop Entry]\nExec=env LANG=C MPV_X=1 mpv --player-operation-mode=pseudo-gui -- %U\n");
    // Covers two rules at once: a quoted program path may contain a space, and a subfolder becomes
    // part of the id with a dash, giving "kde4-amarok".
    write(system() / "kde4" / "amarok.desktop", "[Desktop Entry]\nExec=\"/opt/my apps/amarok\" %U\n");
    write(system() / "gone.desktop", "[Desktop Entry]\nExec=gone\nHidden=true\n");
    write(system() / "a-helper.desktop", "[Desktop Entry]\nExec=rhythmbox-client\nNoDisplay=true\n");
    // This hidden entry runs rhythmbox too, yet the visible org.gnome.Rhythmbox3 must be chosen
    // over it. A hidden entry still answers when no visible one runs the binary, as a-helper does
    // for rhythmbox-client.
    write(system() / "b-helper.desktop", "[Desktop Entry]\nExec=rhythmbox --helper\nNoDisplay=true\n");
    write(system() / "org.gnome.Rhythmbox3.desktop", "[Desktop Entry]\nExec=rhythmbox %U\n");
    write(system() / "notes.txt", "[Desktop Entry]\nExec=notes\n");
    // A user file with the same id shadows the system one.
    write(system() / "org.strawberrymusicplayer.strawberry.desktop", "[Desktop Entry]\nExec=strawberry\n");
    // Shadowing hides the system file completely: "strawberry" finds nothing although the system
    // file's Exec names it, and "strawberry-custom" gives the shared id.
    write(user() / "org.strawberrymusicplayer.strawberry.desktop", "[Desktop Entry]\nExec=strawberry-custom\n");

    const auto lookup = ApplicationIdentity::desktopFileLookup({user(), system()});
    struct Case {
        std::string binary;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"vlc", "org.videolan.VLC"},
        {"mpv", "io.mpv.Mpv"},
        {"amarok", "kde4-amarok"},
        {"gone", std::nullopt},
        {"rhythmbox", "org.gnome.Rhythmbox3"},
        {"rhythmbox-client", "a-helper"},
        {"notes", std::nullopt},
        {"strawberry", std::nullopt},
        {"strawberry-custom", "org.strawberrymusicplayer.strawberry"},
        {"other", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(lookup(c.binary), c.expected) << c.binary;
}

TEST_F(TempApplicationDirs, SeesDesktopFilesInstalledAfterTheFirstLookup) {
    // The third folder does not exist, and the lookup has to work with the others regardless.
    const auto lookup = ApplicationIdentity::desktopFileLookup({user(), system(), root_ / "missing"});
    EXPECT_EQ(lookup("amberol"), std::nullopt);
    write(user() / "io.bassi.Amberol.desktop", "[Desktop Entry]\nExec=amberol %U\n");
    // On a coarse clock the folder could carry the same time stamp as at the first lookup. Moving
    // it five seconds ahead makes the change visible to a lookup that compares folder times.
    fs::last_write_time(user(), fs::last_write_time(user()) + std::chrono::seconds(5));
    EXPECT_EQ(lookup("amberol"), "io.bassi.Amberol");
}

TEST(ApplicationIdentity, DisplayNamePrefersTheDesktopNameThenTheApplicationNameThenTheBinary) {
    const ApplicationIdentity identity(
        [](const std::string& binary) -> std::optional<std::string> {
            if (binary == "vlc") return "org.videolan.VLC";
            return std::nullopt;
        },
        [](const std::string& id) -> std::optional<std::string> {
            if (id == "org.videolan.VLC") return "VLC media player";
            if (id == "org.example.Nameless") return "";
            return std::nullopt;
        });
    struct Case {
        ApplicationIdentity::Properties properties;
        std::string expected;
    };
    // An empty name counts as no name at each step: the Nameless desktop entry gives way to
    // application.name, and an empty application.name gives way to the binary without its folder,
    // "unk".
    const Case cases[] = {
        {{{"application.process.binary", "/usr/bin/vlc"}, {"application.name", "vlc"}}, "VLC media player"},
        {{{"application.id", "org.example.Nameless"}, {"application.name", "Nameless Player"}}, "Nameless Player"},
        {{{"application.id", "org.example.Unknown"},
          {"application.name", ""},
          {"application.process.binary", "/opt/x/unk"}},
         "unk"},
        {{{"application.name", "Some Game"}}, "Some Game"},
        {{{"pipewire.sec.pid", "42"}}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(identity.displayName(c.properties), c.expected) << c.expected;
}

TEST_F(TempApplicationDirs, DesktopNamesFollowTheLocaleWithTheUntranslatedNameLast) {
    write(system() / "org.gnome.Rhythmbox3.desktop",
          "[Desktop Entry]\nName=Rhythmbox\nName[de]=Rhythmbox DE\nName[pt_BR]=Rhythmbox BR\nExec=rhythmbox\n"
          "[Desktop Action x]\nName[fr]=Action\n");
    struct Case {
        std::string locale;
        std::string expected;
    };
    // de_AT falls back to the plain de name, while pt_PT must not borrow the pt_BR one. The fr
    // name stands in an action group, so it does not name the application.
    const Case cases[] = {
        {"de_AT.UTF-8", "Rhythmbox DE"},
        {"pt_BR.UTF-8", "Rhythmbox BR"},
        {"pt_PT", "Rhythmbox"},
        {"fr_FR.UTF-8", "Rhythmbox"},
        {"C", "Rhythmbox"},
        {"", "Rhythmbox"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const auto files = ApplicationIdentity::desktopFiles({user(), system()}, c.locale);
        EXPECT_EQ(files.names("org.gnome.Rhythmbox3"), c.expected);
        EXPECT_EQ(files.names("org.example.Missing"), std::nullopt);
        EXPECT_EQ(files.lookup("rhythmbox"), "org.gnome.Rhythmbox3");
    }
}

TEST(ApplicationIdentity, DefaultDirectoriesFollowTheXdgVariables) {
    const char* savedHome = std::getenv("XDG_DATA_HOME");
    const char* savedDirs = std::getenv("XDG_DATA_DIRS");
    // The values are copied because setenv may invalidate the pointers getenv returned. Afterwards
    // the pointers serve just to tell whether the variable was set.
    const std::string home = savedHome ? savedHome : "";
    const std::string dirs = savedDirs ? savedDirs : "";
    ::setenv("XDG_DATA_HOME", "/h/data", 1);
    ::setenv("XDG_DATA_DIRS", "/a::/b", 1);
    // The empty element between the two colons of "/a::/b" is dropped, leaving two system folders
    // after the user one.
    EXPECT_EQ(ApplicationIdentity::defaultApplicationDirectories(),
              (std::vector<fs::path>{"/h/data/applications", "/a/applications", "/b/applications"}));
    ::unsetenv("XDG_DATA_DIRS");
    EXPECT_EQ(
        ApplicationIdentity::defaultApplicationDirectories(),
        (std::vector<fs::path>{"/h/data/applications", "/usr/local/share/applications", "/usr/share/applications"}));
    // A variable that was unset before is unset again, since set to empty is a different state.
    // The checks above use EXPECT, which carries on after a failure, so these lines still run.
    savedHome ? ::setenv("XDG_DATA_HOME", home.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    savedDirs ? ::setenv("XDG_DATA_DIRS", dirs.c_str(), 1) : ::unsetenv("XDG_DATA_DIRS");
}

}  // namespace
}  // namespace sorvane
