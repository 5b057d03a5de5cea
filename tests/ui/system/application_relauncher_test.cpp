// SPDX-License-Identifier: GPL-3.0-or-later
// The relaunch: the running instance quits only once the new process has started, and gives its
// single-instance name up around the start so the new process can own the session.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "ui/system/application_relauncher.h"

namespace sorvane::testing {
namespace {

// One outcome of the start hook, with the hook calls it must lead to, in order.
struct RelaunchCase {
    const char* name;
    bool starts;
    QStringList expectedSteps;
};

class ApplicationRelauncherTest : public ::testing::TestWithParam<RelaunchCase> {};

TEST_P(ApplicationRelauncherTest, QuitsOnlyAfterTheNewProcessStarted) {
    QStringList steps;
    QString startedProgram;
    auto& relauncher = ApplicationRelauncher::shared();
    // The hooks replace the real actions with entries in one list, so no process is started and
    // the test does not quit. They write to this test's locals, and the relauncher is shared, so
    // each case sets its own before calling relaunch().
    relauncher.setHooks({[&](const QString& program, const QStringList&) {
                             steps.append(QStringLiteral("start"));
                             startedProgram = program;
                             return GetParam().starts;
                         },
                         [&] { steps.append(QStringLiteral("release")); },
                         [&] { steps.append(QStringLiteral("reclaim")); },
                         [&] { steps.append(QStringLiteral("quit")); }});

    EXPECT_EQ(relauncher.relaunch(), GetParam().starts);
    // Comparing the whole list checks the order and also catches a step that is missing, repeated
    // or added.
    EXPECT_EQ(steps, GetParam().expectedSteps);
    // Holds for the failed start too, as the hook notes the program before it returns its result.
    EXPECT_EQ(startedProgram, QCoreApplication::applicationFilePath());
}

// Both cases release the name before the start. Only a successful start leads to quit; a failed
// one takes the name back and the instance keeps running.
INSTANTIATE_TEST_SUITE_P(Starts, ApplicationRelauncherTest,
                         ::testing::Values(RelaunchCase{"started", true, {"release", "start", "quit"}},
                                           RelaunchCase{"failed", false, {"release", "start", "reclaim"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Options that choose what a start shows are dropped, while others stay in order with their
// values: "-platform xcb --login-item" becomes "-platform xcb".
TEST(ApplicationRelauncherArguments, ANewStartShowsTheDeskWhateverThisStartWasAskedFor) {
    const std::pair<QStringList, QStringList> cases[] = {
        {{}, {}},
        {{"--login-item"}, {}},
        {{"--about", "--login-item"}, {}},
        {{"-platform", "xcb", "--login-item"}, {"-platform", "xcb"}},
    };
    for (const auto& [given, kept] : cases) {
        EXPECT_EQ(ApplicationRelauncher::argumentsForRelaunch(given), kept) << given.join(u' ').toStdString();
    }
}

}  // namespace
}  // namespace sorvane::testing
