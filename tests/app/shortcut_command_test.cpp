// zephra --shortcut: the words of each shortcut made into a method call, and a second zephra
// process that asks the running instance on a private session bus and prints its answer or error.
#include "shortcut_command.h"

#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QProcess>

#include <memory>

#include "single_instance.h"
#include "support/private_session_bus.h"
#include "ui/store/shortcuts_adaptor.h"
#include "ui/store/zephra_intents.h"

namespace sorvane::testing {
namespace {

TEST(ShortcutCommandTest, EachShortcutsWordsBecomeItsArguments) {
    struct Row {
        QString name;
        QStringList words;
        QVariantList arguments;
    };
    const Row rows[] = {
        {"PlayPause", {}, {}},
        {"SetBandPace", {"gentle"}, {QStringLiteral("gentle")}},
        {"AdjustBand", {"bass,treble", "down"}, {QStringList{"bass", "treble"}, false, 2}},
        {"AdjustBand", {"mids", "up", "4"}, {QStringList{"mids"}, true, 4}},
        {"AdjustBand", {"", "up"}, {QStringList(), true, 2}},
        {"Loudness", {"up"}, {true}},
        {"ShapeEQ", {"1", "-1.5"}, {1.0, -1.5, 0.0, 0.0, 0.0, 0.0, 0.0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE((row.name + u' ' + row.words.join(u' ')).toStdString());
        const auto call = ShortcutCommand::methodCall(row.name, row.words);
        ASSERT_TRUE(std::holds_alternative<QDBusMessage>(call)) << std::get<QString>(call).toStdString();
        const QDBusMessage& message = std::get<QDBusMessage>(call);
        EXPECT_EQ(message.member(), row.name);
        EXPECT_EQ(message.interface(), QStringLiteral("com.sorvane.Zephra.Shortcuts"));
        EXPECT_EQ(message.arguments(), row.arguments);
    }
}

TEST(ShortcutCommandTest, WordsThatMakeNoCallAreRefusedBeforeAnythingIsAsked) {
    const std::pair<QString, QStringList> rows[] = {
        {"Shuffle", {}},          {"PlayPause", {"now"}},
        {"SetBandPace", {}},      {"Loudness", {"louder"}},
        {"AdjustBand", {"bass"}}, {"AdjustBand", {"bass", "up", "two"}},
        {"ShapeEQ", {"1", "x"}},  {"ShapeEQ", {"0", "0", "0", "0", "0", "0", "0", "0"}},
    };
    for (const auto& [name, words] : rows) {
        SCOPED_TRACE((name + u' ' + words.join(u' ')).toStdString());
        const auto outcome =
            ShortcutCommand::run(QDBusConnection(QStringLiteral("zephra-shortcut-no-bus")), name, words);
        EXPECT_EQ(outcome.exitCode, ShortcutCommand::refused);
        EXPECT_FALSE(outcome.text.isEmpty());
    }
}

// A running instance with the shortcuts on its object, and zephra --shortcut started as a process.
class ShortcutProcessTest : public ::testing::Test {
protected:
    struct Run {
        int exitCode = -1;
        QString output;
        QString errors;
    };

    Run runZephra(const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ZEPHRA_EXECUTABLE), QStringList{QStringLiteral("--shortcut")} + arguments);
        EXPECT_TRUE(process.waitForStarted());
        EXPECT_TRUE(PrivateSessionBus::processEventsUntil([&] { return process.state() == QProcess::NotRunning; }));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    PrivateSessionBus bus;
    support::UserDefaults defaults;
    ZephraIntents intents{defaults};
};

TEST_F(ShortcutProcessTest, TheRunningInstanceAnswersAndARefusalIsExitTwo) {
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection connection = bus.connect(QStringLiteral("running"));
    auto running = std::make_unique<SingleInstance>(connection);
    ASSERT_EQ(running->claim(), SingleInstance::Claim::owned);
    new ShortcutsAdaptor(running.get(), connection, intents);

    const Run lyrics = runZephra({"ToggleLyrics"});
    EXPECT_EQ(lyrics.exitCode, 0) << lyrics.errors.toStdString();
    EXPECT_EQ(lyrics.output, QStringLiteral("Lyrics hidden.\n"));
    EXPECT_EQ(defaults.get<bool>(ZephraIntents::playerLyricsVisibleKey), false);

    const Run play = runZephra({"PlayPause"});
    EXPECT_EQ(play.exitCode, 0);
    EXPECT_EQ(play.output, QStringLiteral("Zephra isn't ready yet — open it once and try again.\n"));

    const Run tooMuch = runZephra({"AdjustBand", "bass", "up", "7"});
    EXPECT_EQ(tooMuch.exitCode, 2);
    EXPECT_TRUE(tooMuch.output.isEmpty());
    EXPECT_TRUE(tooMuch.errors.contains(QStringLiteral("amount"))) << tooMuch.errors.toStdString();

    // The instance still answers the application interface on the same object.
    QDBusConnection caller = bus.connect(QStringLiteral("caller"));
    const QDBusMessage introspection =
        caller.call(QDBusMessage::createMethodCall(
                        QStringLiteral("com.sorvane.Zephra"), QStringLiteral("/com/sorvane/Zephra"),
                        QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect")),
                    QDBus::BlockWithGui);
    const QString xml = introspection.arguments().value(0).toString();
    EXPECT_TRUE(xml.contains(QStringLiteral("org.freedesktop.Application"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("com.sorvane.Zephra.Shortcuts"))) << xml.toStdString();

    running.reset();
    const Run nobody = runZephra({"PlayPause"});
    EXPECT_EQ(nobody.exitCode, 1);
    EXPECT_TRUE(nobody.output.isEmpty());
}

}  // namespace
}  // namespace sorvane::testing
