// SPDX-License-Identifier: GPL-3.0-or-later
// A view model follows settings written by anyone else: the callback runs on the receiver's thread
// for the observed keys only, and never once the observation is stopped or the receiver is gone.
#include "ui/system/settings_observation.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <memory>
#include <thread>

#include "core/support/settings_registry.h"

namespace sorvane {
namespace {

class SettingsObservationTest : public ::testing::Test {
protected:
    // Starts observing the two theme settings; each call counts.
    void observe(QObject* receiver) {
        observation_.start(defaults_, &owner_, {settings::themesEnabled.key, settings::themeSelection.key}, receiver,
                           [this] {
                               ++calls_;
                               calledOnMainThread_ = QThread::currentThread() == qApp->thread();
                           });
    }

    support::UserDefaults defaults_;
    QObject owner_;
    QObject receiver_;
    SettingsObservation observation_;
    int calls_ = 0;
    bool calledOnMainThread_ = false;
};

TEST_F(SettingsObservationTest, AChangeByAnotherWriterReachesTheReceiverOnItsThread) {
    observe(&receiver_);
    std::thread writer([this] { settings::themesEnabled.write(defaults_, false); });
    writer.join();
    EXPECT_EQ(calls_, 0);  // queued to the receiver's thread
    QCoreApplication::processEvents();
    EXPECT_EQ(calls_, 1);
    EXPECT_TRUE(calledOnMainThread_);

    settings::themeSelection.write(defaults_, "metal");  // same thread: at once
    settings::themeSelection.remove(defaults_);
    EXPECT_EQ(calls_, 3);
    settings::lyricsPanelOpen.write(defaults_, true);  // not observed
    QCoreApplication::processEvents();
    EXPECT_EQ(calls_, 3);
}

TEST_F(SettingsObservationTest, StoppingOrStartingAgainEndsTheEarlierObservation) {
    observe(&receiver_);
    observe(&receiver_);
    settings::themesEnabled.write(defaults_, false);
    EXPECT_EQ(calls_, 1);

    observation_.stop();
    settings::themesEnabled.write(defaults_, true);
    EXPECT_EQ(calls_, 1);
}

TEST_F(SettingsObservationTest, AGoneReceiverIsNeverCalled) {
    auto receiver = std::make_unique<QObject>();
    observe(receiver.get());
    std::thread writer([this] { settings::themesEnabled.write(defaults_, false); });
    writer.join();
    receiver.reset();  // between the change and its delivery
    QCoreApplication::processEvents();
    settings::themesEnabled.write(defaults_, true);
    EXPECT_EQ(calls_, 0);
}

}  // namespace
}  // namespace sorvane
