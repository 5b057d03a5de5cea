// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/store/termination_signal_watcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <csignal>
#include <vector>

namespace sorvane {
namespace {

// Raises two real signals in the test process and checks that the watcher reports both later, in
// order, from the Qt event loop.
TEST(TerminationSignalWatcherTest, TermAndIntArriveAsSignalsInTheEventLoop) {
    TerminationSignalWatcher watcher;
    // Must hold before the raises: under default handling SIGTERM would end the whole test
    // process.
    ASSERT_TRUE(watcher.isWatching());
    std::vector<int> received;
    QObject::connect(&watcher, &TerminationSignalWatcher::terminationRequested,
                     [&](int number) { received.push_back(number); });
    std::raise(SIGTERM);
    std::raise(SIGINT);
    EXPECT_TRUE(received.empty()) << "nothing runs inside the handler";
    QElapsedTimer timer;
    // The time limit turns a lost signal into a failed comparison instead of an endless loop.
    timer.start();
    while (received.size() < 2 && timer.elapsed() < 30000) QCoreApplication::processEvents();
    EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGINT}));
}

}  // namespace
}  // namespace sorvane
