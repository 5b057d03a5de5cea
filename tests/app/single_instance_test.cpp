// SPDX-License-Identifier: GPL-3.0-or-later
// One zephra per session: on a private session bus the first start owns the name and the next
// asks it to come forward, in this process and from a second zephra process.
#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QTimer>

#include "single_instance.h"
#include "support/private_session_bus.h"

namespace sorvane::testing {
namespace {

// GoogleTest builds a new fixture for each test, so every test gets its own bus and no name
// claimed in one is still owned in the next.
class SingleInstanceTest : public ::testing::Test {
protected:
    PrivateSessionBus bus;
};

TEST_F(SingleInstanceTest, TheFirstStartOwnsTheNameAndALaterOneHandsOver) {
    ASSERT_TRUE(bus.isRunning());
    SingleInstance first(bus.connect(QStringLiteral("first")));
    // The spy is attached before the claim, so no activation can arrive unseen.
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    ASSERT_EQ(first.claim(), SingleInstance::Claim::owned);

    // Two rounds show that a handover leaves the first instance the owner. Each later instance is
    // gone at the end of its round, and the count must be 1 after the first round and 2 after the
    // second.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        SingleInstance later(bus.connect(QStringLiteral("later%1").arg(start)));
        EXPECT_EQ(later.claim(), SingleInstance::Claim::handedOver) << later.lastError().toStdString();
        // The signal is raised from the event loop of this thread, so events have to be processed
        // before it can be counted.
        EXPECT_TRUE(PrivateSessionBus::processEventsUntil([&] { return activations.count() == start; }));
    }
}

TEST_F(SingleInstanceTest, ALaterStartWithAnActionHandsTheActionOver) {
    ASSERT_TRUE(bus.isRunning());
    SingleInstance first(bus.connect(QStringLiteral("first")));
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    QSignalSpy actions(&first, &SingleInstance::actionRequested);
    ASSERT_EQ(first.claim(), SingleInstance::Claim::owned);

    SingleInstance later(bus.connect(QStringLiteral("later")));
    EXPECT_EQ(later.claim(QStringLiteral("about")), SingleInstance::Claim::handedOver)
        << later.lastError().toStdString();
    // Stops the test when nothing arrived, because the next line reads the first recorded signal.
    ASSERT_TRUE(PrivateSessionBus::processEventsUntil([&] { return actions.count() == 1; }));
    EXPECT_EQ(actions.first().first().toString(), QStringLiteral("about"));
    // A start with an action is reported as that action alone, not as a plain activation on top.
    EXPECT_EQ(activations.count(), 0);
}

TEST_F(SingleInstanceTest, AStartWithoutASessionBusRunsOnItsOwn) {
    // The named connection was never opened. The claim must report this as an outcome of its own,
    // neither owned nor handed over.
    SingleInstance alone(QDBusConnection(QStringLiteral("zephra-single-instance-no-bus")));
    EXPECT_EQ(alone.claim(), SingleInstance::Claim::noBus);
}

// Starting a zephra process takes seconds on a loaded machine: the wait for its effect lasts until
// only a hang would take longer.
TEST(PrivateSessionBusWait, WaitsForAnEventSlowerThanAnIdleMachineWouldBe) {
    bool fired = false;
    // Six seconds is deliberate: the wait in processEventsUntil must have a longer limit than
    // this, and shortening it below that makes this test fail.
    QTimer::singleShot(6000, [&] { fired = true; });
    EXPECT_TRUE(PrivateSessionBus::processEventsUntil([&] { return fired; }));
}

TEST_F(SingleInstanceTest, ASecondZephraProcessRaisesTheFirstAndExitsZero) {
    ASSERT_TRUE(bus.isRunning());
    SingleInstance running(bus.connect(QStringLiteral("running")));
    QSignalSpy activations(&running, &SingleInstance::activationRequested);
    ASSERT_EQ(running.claim(), SingleInstance::Claim::owned);

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    // Lets the child start on a machine without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(ZEPHRA_EXECUTABLE), {});
    ASSERT_TRUE(second.waitForStarted());
    // The first instance answers from this thread, so the wait has to keep its events moving or
    // the second process would get no reply.
    EXPECT_TRUE(PrivateSessionBus::processEventsUntil([&] { return second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    // Handing over counts as success, so the second start ends with 0 although it opened no desk
    // of its own.
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(activations.count(), 1);
}

}  // namespace
}  // namespace sorvane::testing
