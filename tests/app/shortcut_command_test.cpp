// SPDX-License-Identifier: GPL-3.0-or-later
// zephra --shortcut: the words of each shortcut made into a method call, and a second zephra
// process that asks the running instance on a private session bus and prints its answer or error.
#include "core/support/settings_registry.h"
#include "shortcut_command.h"

#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QFile>
#include <QMetaMethod>
#include <QProcess>
#include <QRegularExpression>

#include <memory>

#include "single_instance.h"
#include "support/private_session_bus.h"
#include "ui/store/shortcuts_adaptor.h"
#include "ui/store/zephra_intents.h"

namespace sorvane::testing {
namespace {

// No bus is needed here, because methodCall only builds the message. Equal QVariants may still
// differ in numeric type, so the exact argument types are compared separately in the test that
// walks the interface.
TEST(ShortcutCommandTest, EachShortcutsWordsBecomeItsArguments) {
    struct Row {
        QString name;
        QStringList words;
        QVariantList arguments;
    };
    // The rows show the conversions: "bass,treble" is split at the comma, "up" becomes true and
    // "down" false, and a missing amount becomes 2. An empty first word gives an empty list.
    // ShapeEQ fills up to seven numbers, so "1", "-1.5" is followed by five zeros.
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
        // The streamed std::get runs only when the assertion fails, which is when the variant
        // holds the error text; on a message it would throw.
        ASSERT_TRUE(std::holds_alternative<QDBusMessage>(call)) << std::get<QString>(call).toStdString();
        const QDBusMessage& message = std::get<QDBusMessage>(call);
        EXPECT_EQ(message.member(), row.name);
        EXPECT_EQ(message.interface(), QStringLiteral("com.sorvane.Zephra.Shortcuts"));
        EXPECT_EQ(message.arguments(), row.arguments);
    }
}

TEST(ShortcutCommandTest, WordsThatMakeNoCallAreRefusedBeforeAnythingIsAsked) {
    // In reading order: an unknown name, a word too many, a missing word, a direction that is
    // neither up nor down, a missing direction, an amount that is no number, a band value that is
    // no number, and eight values where seven fit.
    const std::pair<QString, QStringList> rows[] = {
        {"Shuffle", {}},          {"PlayPause", {"now"}},
        {"SetBandPace", {}},      {"Loudness", {"louder"}},
        {"AdjustBand", {"bass"}}, {"AdjustBand", {"bass", "up", "two"}},
        {"ShapeEQ", {"1", "x"}},  {"ShapeEQ", {"0", "0", "0", "0", "0", "0", "0", "0"}},
    };
    for (const auto& [name, words] : rows) {
        SCOPED_TRACE((name + u' ' + words.join(u' ')).toStdString());
        // A QDBusConnection made from a name that was never connected is not connected, so the
        // refusal has to come from the words alone.
        const auto outcome =
            ShortcutCommand::run(QDBusConnection(QStringLiteral("zephra-shortcut-no-bus")), name, words);
        EXPECT_EQ(outcome.exitCode, ShortcutCommand::refused);
        EXPECT_FALSE(outcome.text.isEmpty());
    }
}

// ---- one list of shortcuts: the methods of the D-Bus interface ----

struct InterfaceMethod {
    QString name;
    QList<QMetaType> argumentTypes;  // what a caller passes (the reply message a method may take is not)
};

// Reads the shortcuts from the adaptor's meta-object, so the tests below compare the command, the
// desktop entry and the README with the interface itself. Counting from methodOffset leaves out
// what QObject brings along, and the order is the one in which the slots are declared.
QList<InterfaceMethod> interfaceMethods() {
    const QMetaObject& adaptor = ShortcutsAdaptor::staticMetaObject;
    QList<InterfaceMethod> methods;
    for (int index = adaptor.methodOffset(); index < adaptor.methodCount(); ++index) {
        const QMetaMethod method = adaptor.method(index);
        // Signals, non-public slots and plain invokable methods are no shortcuts here.
        if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Public) continue;
        InterfaceMethod shown{QString::fromLatin1(method.name()), {}};
        for (int parameter = 0; parameter < method.parameterCount(); ++parameter) {
            const QMetaType type = method.parameterMetaType(parameter);
            if (type != QMetaType::fromType<QDBusMessage>()) shown.argumentTypes << type;
        }
        methods << shown;
    }
    return methods;
}

// The path is relative to the source directory, which the build passes in as a string literal. A
// file that cannot be opened records a failure and yields an empty text, so the calling test goes
// on and its own checks fail too.
QString sourceFile(const char* path) {
    QFile file(QStringLiteral(ZEPHRA_SOURCE_DIR "/") + QLatin1String(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return QString::fromUtf8(file.readAll());
}

TEST(ShortcutListTest, EveryMethodOfTheInterfaceIsAShortcutCalledWithArgumentsOfItsTypes) {
    // Words for each method that takes arguments; a method added to the interface with arguments
    // needs its words here and a reader in zephra --shortcut.
    const QHash<QString, QStringList> words = {
        {"SetBandPace", {"brisk"}},
        {"AdjustBand", {"bass", "up", "3"}},
        {"Loudness", {"down"}},
        {"ShapeEQ", {"1", "-1", "2"}},
    };
    const QList<InterfaceMethod> methods = interfaceMethods();
    // Guards against an empty pass: if the filter let nothing through, the loop would check
    // nothing. It is a lower bound, so new shortcuts do not break it.
    ASSERT_GE(methods.size(), 10);
    for (const InterfaceMethod& method : methods) {
        SCOPED_TRACE(method.name.toStdString());
        if (!method.argumentTypes.isEmpty() && !words.contains(method.name)) {
            ADD_FAILURE() << "the test has no words for a method that takes arguments";
            continue;
        }
        // A name without an entry in the table gets an empty word list, which is what a method
        // without arguments needs.
        const auto call = ShortcutCommand::methodCall(method.name, words.value(method.name));
        ASSERT_TRUE(std::holds_alternative<QDBusMessage>(call)) << std::get<QString>(call).toStdString();
        const QVariantList arguments = std::get<QDBusMessage>(call).arguments();
        // This has to stop the test on a mismatch, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(arguments.size(), method.argumentTypes.size());
        for (qsizetype index = 0; index < arguments.size(); ++index) {
            // D-Bus signatures are typed: an int sent where the slot takes a double is a different
            // signature, even if the values compare equal.
            EXPECT_EQ(arguments.at(index).metaType(), method.argumentTypes.at(index)) << "argument " << index;
        }
        EXPECT_TRUE(ShortcutCommand::usage().contains(QStringLiteral("  ") + method.name));
    }
}

TEST(ShortcutListTest, TheDesktopEntryOffersEveryShortcutWithoutArgumentsAsAnAction) {
    const QString entry = sourceFile("resources/com.sorvane.Zephra.desktop");
    // Takes what follows "Actions=" up to the end of that line and splits it at the semicolons:
    // "A;B;" gives A and B, the empty piece after the last semicolon being dropped.
    const QStringList listed =
        entry.section(QStringLiteral("\nActions="), 1).section(u'\n', 0, 0).split(u';', Qt::SkipEmptyParts);
    QStringList offered;
    // Captures the action's identifier and the shortcut its Exec line runs. The part between them
    // may hold no "[", which keeps a match inside one group; so Exec must come before any key with
    // a bracket, such as a translated Name[de].
    const QRegularExpression action(
        QStringLiteral(R"(\[Desktop Action ([^\]]+)\][^\[]*\nExec=zephra --shortcut (\S+))"));
    for (auto match = action.globalMatch(entry); match.hasNext();) {
        const auto found = match.next();
        EXPECT_TRUE(listed.contains(found.captured(1))) << found.captured(1).toStdString() << " is not in Actions=";
        offered << found.captured(2);
    }
    QStringList withoutArguments;
    for (const InterfaceMethod& method : interfaceMethods()) {
        if (method.argumentTypes.isEmpty()) withoutArguments << method.name;
    }
    // Comparing the joined lists makes order and repeats count as well: the actions must follow
    // the order of the slots in the adaptor.
    EXPECT_EQ(offered.join(u' ').toStdString(), withoutArguments.join(u' ').toStdString());
}

TEST(ShortcutListTest, TheReadmeNamesEveryShortcutInTheInterfacesOrder) {
    // Line breaks and runs of spaces become single spaces, so the sentence may wrap anywhere in
    // the README.
    const QString readme = sourceFile("README.md").simplified();
    const auto found =
        QRegularExpression(QStringLiteral(R"(`zephra --shortcut NAME \[ARG…\]` drives the running desk \(([^)]*)\))"))
            .match(readme);
    ASSERT_TRUE(found.hasMatch());
    QStringList all;
    // Methods with arguments are included here, unlike in the desktop entry.
    for (const InterfaceMethod& method : interfaceMethods()) all << method.name;
    EXPECT_EQ(found.captured(1).toStdString(), all.join(QStringLiteral(", ")).toStdString());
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
        // Points the child at the private bus, so it reaches the instance in this test and not one
        // in the user's own session.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ZEPHRA_EXECUTABLE), QStringList{QStringLiteral("--shortcut")} + arguments);
        EXPECT_TRUE(process.waitForStarted());
        // The instance that must answer lives in this thread, so events are processed while the
        // child runs. A blocking wait would keep the call unanswered.
        EXPECT_TRUE(PrivateSessionBus::processEventsUntil([&] { return process.state() == QProcess::NotRunning; }));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    PrivateSessionBus bus;
    support::UserDefaults defaults;
    // Built from defaults, which therefore has to be declared before it.
    ZephraIntents intents{defaults};
};

TEST_F(ShortcutProcessTest, TheRunningInstanceAnswersAndARefusalIsExitTwo) {
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection connection = bus.connect(QStringLiteral("running"));
    auto running = std::make_unique<SingleInstance>(connection);
    ASSERT_EQ(running->claim(), SingleInstance::Claim::owned);
    // An adaptor is made with new and belongs to the object it is attached to, so there is no
    // delete here and running.reset() below takes it down as well.
    new ShortcutsAdaptor(running.get(), connection, intents);

    const Run lyrics = runZephra({"ToggleLyrics"});
    EXPECT_EQ(lyrics.exitCode, 0) << lyrics.errors.toStdString();
    EXPECT_EQ(lyrics.output, QStringLiteral("Lyrics hidden.\n"));
    // These defaults live in the test process, so the changed value shows that the running
    // instance acted and not the child.
    EXPECT_EQ(defaults.get<bool>(settings::playerLyricsVisible.key), false);

    const Run play = runZephra({"PlayPause"});
    // "Not ready" is still an answer from the instance: it goes to standard output with exit code
    // 0.
    EXPECT_EQ(play.exitCode, 0);
    EXPECT_EQ(play.output, QStringLiteral("Zephra isn't ready yet — open it once and try again.\n"));

    // Unlike "two" in the refusal rows above, 7 is a well-formed number; it is refused as an
    // amount, with the reason on standard error only.
    const Run tooMuch = runZephra({"AdjustBand", "bass", "up", "7"});
    EXPECT_EQ(tooMuch.exitCode, 2);
    EXPECT_TRUE(tooMuch.output.isEmpty());
    EXPECT_TRUE(tooMuch.errors.contains(QStringLiteral("amount"))) << tooMuch.errors.toStdString();

    // The instance still answers the application interface on the same object.
    QDBusConnection caller = bus.connect(QStringLiteral("caller"));
    // BlockWithGui keeps events running during the call. The object being asked lives in this same
    // thread and could not reply to a plain blocking call.
    const QDBusMessage introspection =
        caller.call(QDBusMessage::createMethodCall(
                        QStringLiteral("com.sorvane.Zephra"), QStringLiteral("/com/sorvane/Zephra"),
                        QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect")),
                    QDBus::BlockWithGui);
    const QString xml = introspection.arguments().value(0).toString();
    EXPECT_TRUE(xml.contains(QStringLiteral("org.freedesktop.Application"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("com.sorvane.Zephra.Shortcuts"))) << xml.toStdString();

    running.reset();
    // With no instance left to ask, the exit code is 1, which a script can tell from the 2 of a
    // refusal.
    const Run nobody = runZephra({"PlayPause"});
    EXPECT_EQ(nobody.exitCode, 1);
    EXPECT_TRUE(nobody.output.isEmpty());
}

}  // namespace
}  // namespace sorvane::testing
