// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the view tests: Qt Quick Test over the QML files of the folder given as -input, with
// every Zephra module imported and the English table installed. A QML warning or error anywhere in the
// run fails the program.
#include <QByteArray>
#include <QObject>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtQuickTest>
#include <atomic>
#include <cstdio>

#include "fixed_test_locale.h"
#include "zephra_qml_plugins.h"

// The singletons the views are tested against (TestDesk, LyricsTestPlayer).
Q_IMPORT_QML_PLUGIN(Zephra_ShellTestPlugin)
Q_IMPORT_QML_PLUGIN(Zephra_LyricsTestPlugin)

namespace {

std::atomic<int> warningCount{0};
QtMessageHandler defaultHandler = nullptr;

void failOnWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
        ++warningCount;
    }
    defaultHandler(type, context, message);
}

class QuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    // The views read as the English desk shows them: its table gives the singular and plural of the
    // texts that count something. Without it they would read "%n app(s)", so the run fails.
    void applicationAvailable() {
        const QString table = QStringLiteral(ZEPHRA_TRANSLATIONS_DIR "/zephra_en.qm");
        if (!english_.load(table) || !QCoreApplication::installTranslator(&english_))
            qWarning("The English table %s could not be installed.", qPrintable(table));
    }
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }

private:
    QTranslator english_;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtimeDir;  // Qt warns when the session gives none, and every warning fails the run
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8());
    }
    sorvane::testing::useFixedTestLocale();
    defaultHandler = qInstallMessageHandler(failOnWarnings);
    QuickTestSetup setup;
    const int failures = quick_test_main_with_setup(argc, argv, "zephra_views", nullptr, &setup);
    if (warningCount > 0) {
        std::fprintf(stderr, "%d QML warning(s) were printed: a view test run must print none.\n", warningCount.load());
        return failures == 0 ? 1 : failures;
    }
    return failures;
}

#include "quick_test_main.moc"
