// SPDX-License-Identifier: GPL-3.0-or-later
// The shortcuts' D-Bus interface on a private session bus: each method answers with the shortcut's
// sentence, and a bad argument is the InvalidArgument error with the desk left as it was.
#include "core/support/settings_registry.h"
#include "ui/store/shortcuts_adaptor.h"

#include <gtest/gtest.h>

#include <QDBusMessage>

#include <cmath>
#include <limits>
#include <string_view>

#include "route_store_fixture.h"
#include "support/private_session_bus.h"

namespace sorvane::testing {
namespace {

// Calls the adaptor as another program would: one connection owns the service name and exports the
// application object, a second one sends the method calls, and both live in the test's process.
// SetUp starts a route playing before the adaptor is attached, so the calls have a live desk to
// act on. The tests then compare the replies with the effects left in the store and the defaults,
// and since rows share one desk, earlier calls shape what later ones find.
const QString kService = QStringLiteral("com.sorvane.Zephra");
const QString kPath = QStringLiteral("/com/sorvane/Zephra");

class ShortcutsAdaptorTest : public RouteStoreFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.isRunning());
        service = bus.connect(QStringLiteral("desk"));
        client = bus.connect(QStringLiteral("caller"));
        ASSERT_TRUE(service.registerObject(kPath, &application, QDBusConnection::ExportAdaptors));
        ASSERT_TRUE(service.registerService(kService));
        addApp("org.example.Player");
        store = makeStore(true);
        runMain();
        route = addRouteFor(*store, "org.example.Player");
        store->startAudio(route, false);
        // Added to an object that is already on the bus, as the application does once it owns the name.
        new ShortcutsAdaptor(&application, service, intents);
    }

    // Takes the object off the bus while the fields still exist. The intents and the store are
    // destroyed before the application object, so a call arriving in between would find them gone.
    void TearDown() override { service.unregisterObject(kPath); }

    QDBusMessage call(const QString& method, const QVariantList& arguments = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            kService, kPath, QString::fromLatin1(ShortcutsAdaptor::interfaceName), method);
        message.setArguments(arguments);
        // The called object lives in this same thread, so the wait has to keep the event loop
        // running. A plain blocking call would hold up the very code that must answer and end in
        // the 5000 ms timeout. Other queued events, timers included, can therefore run during a
        // call.
        return client.call(message, QDBus::BlockWithGui, 5000);
    }

    std::vector<double> gains() const {
        std::vector<double> result;
        const auto record = store->route(route);
        for (const EQBandState& band : record->customEQBands) result.push_back(band.gainDb);
        return result;
    }

    // Declared before the connections so that it is destroyed after them.
    PrivateSessionBus bus;
    // QDBusConnection has no default constructor, so both connections hold placeholders until
    // SetUp assigns the real ones.
    QDBusConnection service{QString()};
    QDBusConnection client{QString()};
    QObject application;
    std::unique_ptr<RouteStore> store;
    ZephraIntents intents{defaults};
    support::Uuid route;
};

TEST_F(ShortcutsAdaptorTest, EachMethodAnswersWithTheShortcutsSentence) {
    struct Row {
        const char* method;
        QVariantList arguments;
        QString answerStart;
    };
    const Row rows[] = {
        {"SetBandPace", {QStringLiteral("brisk")}, QStringLiteral("Band changes now move at a brisk pace.")},
        {"AdjustBand", {QStringList{QStringLiteral("treble")}, true, 3}, QStringLiteral("Done: ")},
        {"Loudness", {true}, QStringLiteral("Easing the level up.")},
        {"ShapeEQ", {0.0, 0.0, 0.0, 0.0, -1.5, 0.0, 0.0}, QStringLiteral("Done: ")},
        {"AITune", {}, QStringLiteral("AI Tune is on — ")},
        {"ToggleLyrics", {}, QStringLiteral("Lyrics hidden.")},
        {"NextTrack", {}, QStringLiteral("Nothing is queued in Zephra.")},
        {"PreviousTrack", {}, QStringLiteral("Nothing is queued in Zephra.")},
        {"PlayPause", {}, QStringLiteral("The deck is empty — add some music in Zephra first.")},
        {"ArmDeck", {}, QStringLiteral("Deck armed.")},
    };
    std::vector<double> shapedGains;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.method);
        const QDBusMessage reply = call(QString::fromLatin1(row.method), row.arguments);
        // Fatal, because later rows build on the desk that earlier ones leave. A reply without
        // arguments gives an empty answer below, which fails the prefix check instead of reading
        // out of bounds.
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        const QString answer = reply.arguments().value(0).toString();
        EXPECT_TRUE(answer.startsWith(row.answerStart)) << answer.toStdString();
        // From its first step on, which the meter tick runs whenever the machine gets to it, AI Tune
        // moves the bands itself: what the two band shortcuts set is read before it is switched on.
        if (std::string_view(row.method) == "ShapeEQ") shapedGains = gains();
    }
    EXPECT_EQ(defaults.get<double>(settings::bandSlewPace.key), 24);
    ASSERT_EQ(shapedGains.size(), 10u);
    // Band 8 still holds the 3 dB that AdjustBand gave the treble, so the zeros passed to ShapeEQ
    // left it alone. The fifth ShapeEQ argument, -1.5, reads back as -2 in band 6: the stored gain
    // is not the raw argument.
    EXPECT_EQ(shapedGains[8], 3);
    EXPECT_EQ(shapedGains[6], -2);
}

TEST_F(ShortcutsAdaptorTest, ABadArgumentIsRefusedAndChangesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const auto shape = [](double presence) { return QVariantList{0.0, 0.0, 0.0, 0.0, presence, 0.0, 0.0}; };
    struct Row {
        const char* name;
        const char* method;
        QVariantList arguments;
    };
    // One unknown name refuses the whole band list, even beside a known one. NaN needs a row of
    // its own because each ordered comparison with it is false, so a check written as below the
    // minimum or above the maximum would let it through.
    const Row rows[] = {
        {"an unknown pace", "SetBandPace", {QStringLiteral("fast")}},
        {"a pace in another case", "SetBandPace", {QStringLiteral("Brisk")}},
        {"an unknown band", "AdjustBand", {QStringList{QStringLiteral("bass"), QStringLiteral("sub")}, true, 2}},
        {"an amount below the range", "AdjustBand", {QStringList{QStringLiteral("bass")}, true, 1}},
        {"an amount above the range", "AdjustBand", {QStringList{QStringLiteral("bass")}, false, 5}},
        {"a change that is not a number", "ShapeEQ", shape(nan)},
        {"an infinite change", "ShapeEQ", shape(-infinity)},
        {"a change above the range", "ShapeEQ", shape(4.5)},
        {"a change below the range", "ShapeEQ", shape(-4.01)},
    };
    const std::vector<double> before = gains();
    const int pulses = store->shortcutPulseCount();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QDBusMessage reply = call(QString::fromLatin1(row.method), row.arguments);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), QString::fromLatin1(ShortcutsAdaptor::invalidArgumentError));
    }
    EXPECT_EQ(gains(), before);
    EXPECT_EQ(store->route(route)->outputTrimDb, 0);
    EXPECT_EQ(store->shortcutPulseCount(), pulses);
    // The key is still absent, so a refused pace does not even write a default in its place.
    EXPECT_FALSE(defaults.get<double>(settings::bandSlewPace.key));
}

}  // namespace
}  // namespace sorvane::testing
