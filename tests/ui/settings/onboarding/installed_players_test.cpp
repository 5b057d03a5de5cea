// SPDX-License-Identifier: GPL-3.0-or-later
// Which players count as installed in the desktop's application folders, how their Exec lines
// become argument vectors, and that a launch runs exactly that vector without a shell.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <filesystem>
#include <fstream>

#include "core/audio/process_category.h"
#include "support/temporary_folder.h"
#include "ui/settings/desktop_entry_command.h"
#include "ui/settings/launchable_players.h"

namespace sorvane::testing {
namespace {

namespace fs = std::filesystem;

// A field code standing alone disappears without leaving an empty argument, whereas a quoted "" is
// kept as one. Inside a word only the code is cut out, so pre%Upost becomes prepost. %% turns into
// a literal percent that is not scanned again: --x=%%f ends as --x=%f. The @@u and @@ markers are
// ordinary words and stay.
TEST(DesktopEntryCommandTest, SplitsQuotesEscapesAndFieldCodes) {
    struct Case {
        const char* exec;
        std::optional<QStringList> arguments;
    };
    const std::vector<Case> cases = {
        {"vlc --started-from-file %U", QStringList{"vlc", "--started-from-file"}},
        {"rhythmbox %f %F %u %i %c %k", QStringList{"rhythmbox"}},
        {"player %d %D %n %N %v %m", QStringList{"player"}},
        {"  spaced\t  out  ", QStringList{"spaced", "out"}},
        {R"("/opt/My Player/run" --name "a b")", QStringList{"/opt/My Player/run", "--name", "a b"}},
        {R"(sh -c "echo \"hi\" \`x\` \$HOME \\ done")", QStringList{"sh", "-c", R"(echo "hi" `x` $HOME \ done)"}},
        {R"(tool "" last)", QStringList{"tool", "", "last"}},
        {"tool --volume=100%% --x=%%f", QStringList{"tool", "--volume=100%", "--x=%f"}},
        {"tool pre%Upost", QStringList{"tool", "prepost"}},
        {"/usr/bin/flatpak run --command=spotify --file-forwarding com.spotify.Client @@u %U @@",
         QStringList{"/usr/bin/flatpak", "run", "--command=spotify", "--file-forwarding", "com.spotify.Client", "@@u",
                     "@@"}},
        {R"(player "unterminated)", std::nullopt},
        {"%U", std::nullopt},
        {"", std::nullopt},
    };
    // An optional without a value equals only another one without a value, so an empty list would
    // not pass for the rows that expect failure.
    for (const Case& c : cases) EXPECT_EQ(DesktopEntryCommand::split(QString::fromUtf8(c.exec)), c.arguments) << c.exec;
}

TEST(DesktopEntryCommandTest, UnescapesTheStoredValueBeforeQuoting) {
    EXPECT_EQ(DesktopEntryCommand::unescapeValue(R"(a\sb\tc\\d\q)"), "a b\tc\\d\\q");
    // In a file a quoted backslash-quote is written with the backslash itself escaped.
    const auto split = DesktopEntryCommand::split(DesktopEntryCommand::unescapeValue(R"(sh -c "say \\"hi\\"")"));
    // Two layers are removed in turn: unescaping makes \" out of \\" and splitting then makes a
    // plain quote of it. In the reverse order the quotes would be read wrongly.
    EXPECT_EQ(split, (QStringList{"sh", "-c", "say \"hi\""}));
}

class InstalledPlayersTest : public ::testing::Test {
protected:
    // These three only name paths; write() creates a folder when it first needs it. A test that
    // fills one folder therefore also covers a search through missing ones.
    fs::path user() const { return folder.path() / "home/applications"; }
    fs::path system() const { return folder.path() / "usr/applications"; }
    fs::path flatpak() const { return folder.path() / "flatpak/exports/applications"; }

    // `keys` must end in a line break, since the next group header follows directly. That extra
    // group has its own Exec, which would replace the real one if a reader did not keep to the
    // main group.
    void write(const fs::path& directory, const std::string& id, const std::string& keys) {
        fs::create_directories(directory);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test searches the folder.
        std::ofstream(directory / (id + ".desktop")) << "[Desktop Entry]\nType=Application\nName=" << id << "\n"
                                                     << keys << "[Desktop Action x]\nExec=other\n";
    }

    // The user's folder comes first, and an entry there takes precedence over one with the same id
    // further on. A new object is built at each call.
    InstalledApplications applications() const { return InstalledApplications({user(), system(), flatpak()}); }

    std::vector<QString> installedNames() const {
        std::vector<QString> names;
        // The names are the table's own: write() stores the id as Name, yet the test below expects
        // "Spotify" for com.spotify.Client.
        for (const auto& player : LaunchablePlayers::installed(applications())) names.push_back(player.name);
        return names;
    }

    TemporaryFolder folder;
};

TEST_F(InstalledPlayersTest, FindsPlayersAcrossTheFoldersUnlessHiddenOrWithoutTheirProgram) {
    write(system(), "vlc", "Exec=/usr/bin/vlc --started-from-file %U\n");
    write(flatpak(), "com.spotify.Client", "Exec=/usr/bin/flatpak run com.spotify.Client @@u %U @@\n");
    // NoDisplay keeps this entry off the list, and a TryExec program that does not exist does the
    // same for the next one.
    write(system(), "org.gnome.Rhythmbox3", "Exec=rhythmbox %U\nNoDisplay=true\n");
    write(system(), "org.gnome.Podcasts", "Exec=gnome-podcasts\nTryExec=/nonexistent/gnome-podcasts\n");
    // TryExec alone settles whether the program is there: sh is found through the search path, so
    // Elisa counts although no elisa program was set up.
    write(system(), "org.kde.elisa", "Exec=elisa\nTryExec=sh\n");
    // The user's copy hides the system's Plexamp.
    write(system(), "plexamp", "Exec=plexamp\n");
    write(user(), "plexamp", "Exec=plexamp\nHidden=true\n");
    EXPECT_EQ(installedNames(), (std::vector<QString>{"Spotify", "VLC", "Elisa"}));

    // Only the second id has a file, so a miss on the first must not end the lookup.
    const auto vlc = applications().find({"org.videolan.VLC", "vlc"});
    ASSERT_TRUE(vlc);
    EXPECT_EQ(vlc->command, (QStringList{"/usr/bin/vlc", "--started-from-file"}));
}

TEST_F(InstalledPlayersTest, AnEntryThatIsNotAnApplicationOrHasABrokenExecIsNotInstalled) {
    fs::create_directories(system());
    // Written by hand because write() marks its entries as applications.
    std::ofstream(system() / "vlc.desktop") << "[Desktop Entry]\nType=Link\nURL=https://example.org\n";
    // The quote is never closed, so the line gives no argument vector and the entry is dropped.
    write(system(), "spotify", "Exec=\"spotify\n");
    EXPECT_TRUE(installedNames().empty());
}

TEST_F(InstalledPlayersTest, EveryPlayerOfTheTableIsOneTheTourCanList) {
    // The launch table and the process categories are separate lists. An id added to the first
    // must also count as entertainment in the second, or this fails with the id in its message.
    for (const auto& player : LaunchablePlayers::table())
        for (const QString& id : player.desktopIDs)
            EXPECT_TRUE(ProcessCategory::isEntertainment(id.toStdString())) << id.toStdString();
}

TEST_F(InstalledPlayersTest, LaunchingRunsTheArgumentVectorWithoutAShell) {
    const fs::path marker = folder.path() / "arguments";
    const fs::path program = folder.path() / "player";
    // The script prints each argument followed by a bar into a .part file and then renames it. The
    // marker thus appears only when complete, and the wait below cannot read half of it.
    std::ofstream(program) << "#!/bin/sh\nprintf '%s|' \"$@\" > \"" << marker.string() << ".part\"\nmv \""
                           << marker.string() << ".part\" \"" << marker.string() << "\"\n";
    fs::permissions(program, fs::perms::owner_all);
    // A shell would split at the semicolon and run both touch and id. As plain arguments they must
    // arrive letter for letter.
    write(system(), "vlc", "Exec=\"" + program.string() + "\" \"a; touch pwned\" $(id) %U\n");

    ASSERT_TRUE(LaunchablePlayers::launch("VLC", applications()));
    // The program runs on its own after launch() returns, so the test waits for its marker, for
    // five seconds at most.
    QDeadlineTimer deadline(5000);
    while (!fs::exists(marker) && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::ifstream in(marker);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Two bars mean two arguments: the quoted one kept its spaces, and %U left none behind.
    EXPECT_EQ(written, "a; touch pwned|$(id)|");
    EXPECT_FALSE(fs::exists(folder.path() / "pwned"));
    // Spotify is in the table but has no entry in these folders, so there is nothing to start.
    EXPECT_FALSE(LaunchablePlayers::launch("Spotify", applications()));
}

}  // namespace
}  // namespace sorvane::testing
