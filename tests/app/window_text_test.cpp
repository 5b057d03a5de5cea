// The window as a German or English user sees it: every view state rendered over the demo desk,
// its text items read back from the item tree, and the top bar's text measured on rendered frames
// while the beat light is at its brightest.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QTranslator>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <vector>

#include "demo_desk.h"
#include "main_window_loader.h"
#include "screenshot_run.h"
#include "ui/store/route_meter_model.h"
#include "zephra_qml_plugins.h"

namespace sorvane {
namespace {

const QString kTranslations = QStringLiteral(ZEPHRA_SOURCE_DIR "/resources/translations");

// English source → German translation of every finished entry of the shipped German table.
QHash<QString, QString> germanTable() {
    QHash<QString, QString> table;
    QFile file(kTranslations + QStringLiteral("/zephra_de.ts"));
    if (!file.open(QIODevice::ReadOnly)) return table;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement()) continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const bool finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (finished && !text.isEmpty()) table.insert(source, text);
        }
    }
    return table;
}

// Every text item the user can see in `item`'s tree.
void collectVisibleTexts(QQuickItem* item, std::vector<QQuickItem*>& texts) {
    if (!item->isVisible() || item->opacity() <= 0) return;
    if (item->inherits("QQuickText")) texts.push_back(item);
    for (QQuickItem* child : item->childItems()) collectVisibleTexts(child, texts);
}

std::vector<QQuickItem*> visibleTexts(QQuickWindow& window) {
    std::vector<QQuickItem*> texts;
    collectVisibleTexts(window.contentItem(), texts);
    return texts;
}

// What a German window must never show: an English text the table translates, or one of the
// interface's own texts cut short or running past its box. Texts from outside (names, tags) may be
// elided; the interface's texts are recognised by being translations of the table.
class GermanWindowReader {
public:
    GermanWindowReader() : table_(germanTable()) {
        for (auto entry = table_.cbegin(); entry != table_.cend(); ++entry) {
            const QString english = entry.key().trimmed();
            const QString german = entry.value().trimmed();
            if (german.compare(english, Qt::CaseInsensitive) != 0 && !english.contains(u'%'))
                untranslatedEnglish_.insert(english.toUpper(), english);
            interfaceTexts_.insert(german.toUpper());
        }
    }

    bool tableLoaded() const { return !table_.isEmpty(); }

    void read(const ScreenshotState& state, QQuickWindow& window) {
        for (QQuickItem* text : visibleTexts(window)) {
            const QString shown = text->property("text").toString().trimmed();
            if (shown.isEmpty()) continue;
            if (untranslatedEnglish_.contains(shown.toUpper()))
                findings_ << state.fileName + QStringLiteral(": English \"") + shown + u'"';
            if (interfaceTexts_.contains(shown.toUpper()) && isCut(*text))
                findings_ << state.fileName + QStringLiteral(": cut \"") + shown + u'"';
        }
    }

    const QStringList& findings() const { return findings_; }

private:
    // Elided, a single line wider than the box it was given, or running past the card it sits on.
    static bool isCut(QQuickItem& text) {
        if (text.property("truncated").toBool()) return true;
        const bool oneLine = text.property("wrapMode").toInt() == 0 && text.property("elide").toInt() == 0;
        if (oneLine && text.width() > 0 && text.implicitWidth() > text.width() + 1) return true;
        return runsPastItsCard(text);
    }

    // The nearest enclosing card: an item whose type is named a card.
    static QQuickItem* cardAround(QQuickItem& item) {
        for (QQuickItem* parent = item.parentItem(); parent; parent = parent->parentItem()) {
            if (QString::fromLatin1(parent->metaObject()->className()).contains(QLatin1String("Card"))) return parent;
        }
        return nullptr;
    }

    static bool runsPastItsCard(QQuickItem& text) {
        QQuickItem* card = cardAround(text);
        if (!card) return false;
        const double shownWidth = std::min(text.width(), text.implicitWidth());
        const QRectF glyphs = text.mapRectToScene(QRectF(0, 0, shownWidth, text.height()));
        const QRectF bounds = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        return glyphs.left() < bounds.left() - 1 || glyphs.right() > bounds.right() + 1;
    }

    QHash<QString, QString> table_;
    QHash<QString, QString> untranslatedEnglish_;
    QSet<QString> interfaceTexts_;
    QStringList findings_;
};

TEST(WindowText, EveryViewInGermanShowsItsInterfaceTranslatedAndUncut) {
    QTranslator german;
    ASSERT_TRUE(german.load(kTranslations + QStringLiteral("/zephra_de.qm")));
    QCoreApplication::installTranslator(&german);
    GermanWindowReader reader;
    ASSERT_TRUE(reader.tableLoaded());
    const int failures =
        ScreenshotRun::forEachState(DemoInterfaceLanguage{kTranslations.toStdString(), "de"},
                                    [&reader](const ScreenshotState& state, QQuickWindow& window, QString&) {
                                        reader.read(state, window);
                                        return true;
                                    });
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(reader.findings().isEmpty()) << qPrintable(reader.findings().join(u'\n'));
}

// --- The beat light and the top bar ------------------------------------------------------------------

double channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb pixel) {
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) + 0.0722 * channel(qBlue(pixel));
}

// The contrast of a text box: its brightest pixel (the glyphs) against its median (the ground).
double textContrast(const QImage& frame, const QRect& box) {
    std::vector<double> levels;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) levels.push_back(luminance(frame.pixel(x, y)));
    if (levels.empty()) return 21;
    std::sort(levels.begin(), levels.end());
    const double ground = levels[levels.size() / 2];
    return (levels.back() + 0.05) / (ground + 0.05);
}

void settle(int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QQuickItem* findByType(QQuickItem* item, const char* typePrefix) {
    if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String(typePrefix))) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findByType(child, typePrefix)) return found;
    return nullptr;
}

// The desk with four live routes, their meters held at a chosen beat between meter ticks.
struct BeatingDesk {
    DemoDesk desk;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;

    BeatingDesk() {
        if (!desk.addRoutes(4, 4)) return;
        window = MainWindowLoader::load(engine, desk.store(), false, false);
        if (window) settle(400);
    }

    // A frame with every live route's meters at `level` (1: the loudest beat).
    QImage frameAt(double level) {
        for (const auto& id : desk.store().liveEngines())
            desk.store().meterModel(id)->update(level, level, std::vector<double>(10, level));
        return window->grabWindow();
    }
};

TEST(WindowText, TheTopBarRouteColumnAndEditorCardsStayReadableAtTheLoudestBeat) {
    BeatingDesk shown;
    ASSERT_NE(shown.window, nullptr);
    QQuickItem* root = shown.window->contentItem();
    std::vector<QQuickItem*> texts;
    for (const char* area : {"TopBar", "RouteListColumn", "ToneDesk", "CorrectionLane"}) {
        QQuickItem* found = findByType(root, area);
        ASSERT_NE(found, nullptr) << area;
        collectVisibleTexts(found, texts);
    }
    ASSERT_FALSE(texts.empty());
    const QImage silent = shown.frameAt(0);
    const QImage loud = shown.frameAt(1);
    const double ratio = loud.width() / static_cast<double>(shown.window->width());
    int measured = 0;
    for (QQuickItem* text : texts) {
        const QRectF scene = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
        const QRect box = QRectF(scene.topLeft() * ratio, scene.size() * ratio).toAlignedRect() & loud.rect();
        // Only text that is readable in silence must stay so.
        if (box.width() < 4 || box.height() < 4 || textContrast(silent, box) < 4.5) continue;
        ++measured;
        EXPECT_GE(textContrast(loud, box), 4.5) << qPrintable(text->property("text").toString());
    }
    EXPECT_GT(measured, 3);
    // The beat still lights the rest of the window: the right edge brightens.
    const int x = loud.width() - 6;
    const int y = loud.height() / 2;
    EXPECT_GT(luminance(loud.pixel(x, y)), luminance(silent.pixel(x, y)) + 0.01);
}

}  // namespace
}  // namespace sorvane
