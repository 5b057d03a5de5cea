// Entry point of every ui test program: GoogleTest inside a QCoreApplication, so queued calls,
// timers and D-Bus replies have an event loop to run on.
#include <QCoreApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
