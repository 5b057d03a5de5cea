// Entry point of the main window's view tests: Qt Quick Test over main_window_qml/, with every
// Zephra module imported and a test desk (TestDesk in Zephra.TestDesk). A QML warning fails the run.
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>
#include <atomic>
#include <cstdio>

#include "fixed_test_locale.h"
#include "shell/test_desk.h"
#include "zephra_qml_plugins.h"

namespace {

// Atomic because Qt calls the message handler on whichever thread logs.
std::atomic<int> warningCount{0};
QtMessageHandler defaultHandler = nullptr;

void failOnWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) ++warningCount;
    // Passing the message on keeps it in the output, so a failed run shows which warning caused
    // it.
    defaultHandler(type, context, message);
}

class ViewTestSetup : public QObject {
    Q_OBJECT
public slots:
    // Qt Quick Test finds this slot by its name and signature through the meta-object, so renaming
    // it would silently skip the setup.
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Registered before the test documents load, since their import of the module would fail
        // otherwise. The engine owns the object the callback returns.
        qmlRegisterSingletonType<sorvane::testing::TestDesk>(
            "Zephra.TestDesk", 1, 0, "TestDesk",
            [](QQmlEngine*, QJSEngine*) -> QObject* { return new sorvane::testing::TestDesk; });
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The platform is read when the application object is created inside
    // quick_test_main_with_setup, so it has to be set before that call.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8());
    sorvane::testing::useFixedTestLocale();
    defaultHandler = qInstallMessageHandler(failOnWarnings);
    ViewTestSetup setup;
    const int failures = quick_test_main_with_setup(argc, argv, "main_window_views", ZEPHRA_QUICK_TEST_DIR, &setup);
    if (warningCount > 0) {
        std::fprintf(stderr, "%d QML warning(s) were printed: a view test run must print none.\n", warningCount.load());
        // Warnings turn a passing run into exit code 1, while a failing run keeps its own count: 0
        // failures and 3 warnings give 1, 2 failures and 3 warnings give 2.
        return failures == 0 ? 1 : failures;
    }
    return failures;
}

#include "main_window_views_main.moc"
