// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a German or English user sees and hears it: every view state rendered over the demo
// desk, its text items and accessible names read back and compared with the English window, and the
// top bar's text measured on rendered frames while the beat light is at its brightest.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "core/models/about_app_content.h"
#include "core/profiles/profile_browser.h"
#include "core/store/ai_status_line.h"
#include "core/updates/app_release_notes.h"
#include "demo_desk.h"
#include "main_window_loader.h"
#include "screenshot_run.h"
#include "ui/store/route_meter_model.h"
#include "zephra_qml_plugins.h"

namespace sorvane {
namespace {

const QString kTranslations = QStringLiteral(ZEPHRA_SOURCE_DIR "/resources/translations");

// One entry of the shipped German table.
struct TableEntry {
    QString english;
    QString german;
    // Why a German text equal to its English source is right ("a product word kept in English").
    QString reason;
};

// Every finished entry of the shipped German table.
std::vector<TableEntry> germanTable() {
    std::vector<TableEntry> table;
    QFile file(kTranslations + QStringLiteral("/zephra_de.ts"));
    if (!file.open(QIODevice::ReadOnly)) return table;
    QXmlStreamReader xml(&file);
    TableEntry entry;
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement()) continue;
        if (xml.name() == QLatin1String("message")) {
            entry = {};
        } else if (xml.name() == QLatin1String("source")) {
            entry.english = xml.readElementText();
        } else if (xml.name() == QLatin1String("translatorcomment")) {
            entry.reason = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const bool finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            entry.german = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (finished && !entry.german.isEmpty()) table.push_back(entry);
        }
    }
    return table;
}

// A text with a word in it: three letters in a row (monograms and symbols say nothing in a language).
bool hasWord(const QString& text) {
    static const QRegularExpression word(QStringLiteral("\\p{L}{3,}"));
    return word.match(text).hasMatch();
}

bool sameWords(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// An entry's English as a pattern that also matches the texts made from it ("Layout %1" → "Layout 2").
QRegularExpression filledIn(const QString& english) {
    QStringList parts = english.trimmed().split(QRegularExpression(QStringLiteral("%L?\\d")));
    for (QString& part : parts) part = QRegularExpression::escape(part);
    return QRegularExpression(QStringLiteral("^") + parts.join(QStringLiteral(".*")) + QStringLiteral("$"),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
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

QString shownText(QQuickItem* text) {
    return text->property("text").toString().trimmed();
}

// A control or label a screen reader names, what it reads with the name (description and value),
// and the texts shown inside it.
struct NamedItem {
    QString name;
    QString heard;
    QStringList shown;
};

// The roles whose name stands for what the item shows: containers name a whole area instead.
bool namesWhatItShows(QAccessible::Role role) {
    switch (role) {
        case QAccessible::Button:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::StaticText:
        case QAccessible::PageTab:
        case QAccessible::Link:
            return true;
        default:
            return false;
    }
}

// A text marked `Accessible.ignored`: decoration a screen reader skips.
bool ignoredByScreenReaders(QQuickItem& text) {
    for (QObject* child : text.children())
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child->property("ignored").toBool();
    return false;
}

// Every visible item of `window` with an accessible name, as a screen reader meets it.
std::vector<NamedItem> namedItems(QQuickWindow& window) {
    std::vector<NamedItem> named;
    std::vector<QAccessibleInterface*> pending{QAccessible::queryAccessibleInterface(&window)};
    while (!pending.empty()) {
        QAccessibleInterface* node = pending.back();
        pending.pop_back();
        if (!node || !node->isValid() || node->state().invisible) continue;
        for (int index = 0; index < node->childCount(); ++index) pending.push_back(node->child(index));
        auto* item = qobject_cast<QQuickItem*>(node->object());
        const QString name = node->text(QAccessible::Name).trimmed();
        if (!item || name.isEmpty()) continue;
        const QString heard =
            name + u'\n' + node->text(QAccessible::Description) + u'\n' + node->text(QAccessible::Value);
        NamedItem entry{name, heard, {}};
        if (namesWhatItShows(node->role())) {
            std::vector<QQuickItem*> texts;
            collectVisibleTexts(item, texts);
            for (QQuickItem* text : texts)
                if (text != item && !shownText(text).isEmpty() && !ignoredByScreenReaders(*text))
                    entry.shown << shownText(text);
        }
        named.push_back(entry);
    }
    return named;
}

// The nearest enclosing card: an item whose type is named a card.
QQuickItem* cardAround(QQuickItem& item) {
    for (QQuickItem* parent = item.parentItem(); parent; parent = parent->parentItem()) {
        if (QString::fromLatin1(parent->metaObject()->className()).contains(QLatin1String("Card"))) return parent;
    }
    return nullptr;
}

bool runsPastItsCard(QQuickItem& text) {
    QQuickItem* card = cardAround(text);
    if (!card) return false;
    const double shownWidth = std::min(text.width(), text.implicitWidth());
    const QRectF glyphs = text.mapRectToScene(QRectF(0, 0, shownWidth, text.height()));
    const QRectF bounds = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    return glyphs.left() < bounds.left() - 1 || glyphs.right() > bounds.right() + 1;
}

// Elided, a single line wider than the box it was given, or running past the card it sits on.
bool isCut(QQuickItem& text) {
    if (text.property("truncated").toBool()) return true;
    const bool oneLine = text.property("wrapMode").toInt() == 0 && text.property("elide").toInt() == 0;
    if (oneLine && text.width() > 0 && text.implicitWidth() > text.width() + 1) return true;
    return runsPastItsCard(text);
}

// What each view state says in English, shown and as accessible names, and which of its texts it
// shows cut short (by design, as a list row's two-line summary).
struct EnglishWindow {
    QHash<QString, QSet<QString>> said;
    QHash<QString, QSet<QString>> cut;
};

void recordTexts(const ScreenshotState& state, QQuickWindow& window, EnglishWindow& english) {
    QSet<QString>& said = english.said[state.fileName];
    for (QQuickItem* text : visibleTexts(window)) {
        said.insert(shownText(text).toUpper());
        if (isCut(*text)) english.cut[state.fileName].insert(shownText(text).toUpper());
    }
    for (const NamedItem& item : namedItems(window)) said.insert(item.name.toUpper());
}

// What a German window must never show or say: an English text the table translates, English the
// table has no translation for (the English window says the same words, and no entry keeps them
// on purpose), an accessible name that does not say what its control shows, or one of the
// interface's own texts cut short or running past its box. Texts from outside (names, tags) may be
// elided and stay as they are; the interface's texts are recognised by being translations of the
// table.
class GermanWindowReader {
public:
    GermanWindowReader(EnglishWindow english, QStringList outsideTexts)
        : table_(germanTable()), english_(std::move(english)) {
        for (const TableEntry& entry : table_) {
            const QString english = entry.english.trimmed();
            const QString german = entry.german.trimmed();
            if (sameWords(german, english)) {
                keptEnglish_.push_back(filledIn(english));
            } else if (!english.contains(u'%')) {
                untranslatedEnglish_.insert(english.toUpper(), english);
            }
            interfaceTexts_.insert(german.toUpper());
            englishOf_.insert(german.toUpper(), english.toUpper());
        }
        for (const QString& text : outsideTexts) keptEnglish_.push_back(filledIn(text));
    }

    bool tableLoaded() const { return !table_.empty(); }

    // Entries whose German equals their English without a comment saying why.
    QStringList keptWithoutReason() const {
        QStringList kept;
        for (const TableEntry& entry : table_)
            if (hasWord(entry.english) && sameWords(entry.german, entry.english) && entry.reason.trimmed().isEmpty())
                kept << entry.english;
        return kept;
    }

    void read(const ScreenshotState& state, QQuickWindow& window) {
        const QSet<QString>& english = english_.said.value(state.fileName);
        const QSet<QString>& cutInEnglish = english_.cut.value(state.fileName);
        for (QQuickItem* text : visibleTexts(window)) {
            const QString shown = shownText(text);
            if (shown.isEmpty()) continue;
            checkWords(state, QStringLiteral("English"), shown, english);
            const bool cutByDesign = cutInEnglish.contains(englishOf_.value(shown.toUpper()));
            if (interfaceTexts_.contains(shown.toUpper()) && isCut(*text) && !cutByDesign)
                findings_ << state.fileName + QStringLiteral(": cut \"") + shown + u'"';
        }
        for (const NamedItem& item : namedItems(window)) {
            checkWords(state, QStringLiteral("English accessible name"), item.name, english);
            for (const QString& shown : item.shown) {
                if (isLabel(shown) && !says(item.heard, shown))
                    findings_ << state.fileName + QStringLiteral(": \"") + item.name +
                                     QStringLiteral("\" is read for \"") + shown + u'"';
            }
        }
    }

    const QStringList& findings() const { return findings_; }

private:
    void checkWords(const ScreenshotState& state, const QString& kind, const QString& text,
                    const QSet<QString>& english) {
        if (untranslatedEnglish_.contains(text.toUpper())) {
            findings_ << state.fileName + QStringLiteral(": ") + kind + QStringLiteral(" \"") + text + u'"';
        } else if (hasWord(text) && english.contains(text.toUpper()) && !kept(text)) {
            findings_ << state.fileName + QStringLiteral(": ") + kind + QStringLiteral(" without a translation \"") +
                             text + u'"';
        }
    }

    // A one-word label of the interface ("KI", "EING.") or a number with a fraction ("-3,5 dB"): what a
    // control shows in it that its name must say too. Longer texts inside a control describe it.
    bool isLabel(const QString& shown) const {
        static const QRegularExpression fraction(QStringLiteral("\\d[.,]\\d"));
        static const QRegularExpression space(QStringLiteral("\\s"));
        static const QRegularExpression letters(QStringLiteral("\\p{L}{2,}"));
        return (fraction.match(shown).hasMatch() && shown.split(space).size() <= 2) ||
               (interfaceTexts_.contains(shown.toUpper()) && !shown.contains(space) && letters.match(shown).hasMatch());
    }

    // Whether `heard` says `shown` as a word of its own, an abbreviation ("EING.") by the word it
    // shortens ("Eingang"), a monogram by the name it begins.
    static bool says(const QString& heard, const QString& shown) {
        // A monogram ("DU" on the DUNU row) begins the name it stands for.
        if (heard.startsWith(shown, Qt::CaseInsensitive)) return true;
        const bool abbreviated = shown.endsWith(u'.');
        const QString start = QStringLiteral("(?<![\\p{L}\\d])");
        const QString end = abbreviated ? QString() : QStringLiteral("(?![\\p{L}\\d])");
        const QRegularExpression word(start + QRegularExpression::escape(abbreviated ? shown.chopped(1) : shown) + end,
                                      QRegularExpression::CaseInsensitiveOption);
        return word.match(heard).hasMatch();
    }

    bool kept(const QString& text) const {
        return std::any_of(keptEnglish_.begin(), keptEnglish_.end(),
                           [&text](const QRegularExpression& pattern) { return pattern.match(text).hasMatch(); });
    }

    std::vector<TableEntry> table_;
    EnglishWindow english_;
    QHash<QString, QString> englishOf_;
    QHash<QString, QString> untranslatedEnglish_;
    std::vector<QRegularExpression> keptEnglish_;
    QSet<QString> interfaceTexts_;
    QStringList findings_;
};

// What every language shows as written: the demo desk's applications, output, track, lyrics, layout
// and update notes, the catalog's brands, and the about window's credits, licence notices and
// privacy highlights (shown as written by design).
QStringList outsideTexts() {
    QStringList texts{QStringLiteral("Spotify"),
                      QStringLiteral("com.spotify.Client"),
                      QStringLiteral("VLC media player"),
                      QStringLiteral("org.videolan.VLC"),
                      QStringLiteral("mpv"),
                      QStringLiteral("io.mpv.Mpv"),
                      QStringLiteral("Rhythmbox"),
                      QStringLiteral("org.gnome.Rhythmbox3"),
                      QStringLiteral("%1  ·  pid %2"),
                      QStringLiteral("zephra.player.local"),
                      QStringLiteral("Speakers"),
                      QStringLiteral("Beating Tone"),
                      QStringLiteral("Two tones a breath apart"),
                      QStringLiteral("beat three times a second"),
                      QStringLiteral("every route keeps its own tone desk"),
                      QStringLiteral("and the deck plays right through it"),
                      QStringLiteral("fade out, soft and even"),
                      QStringLiteral("Evening mix"),
                      QStringLiteral("Studio"),
                      QStringLiteral("Faster first window"),
                      QStringLiteral("Beat light that keeps text readable")};
    ProfileBrowser catalog;
    catalog.load();
    for (const ProfileBrandGroup& brand : catalog.brands()) texts << QString::fromStdString(brand.name);
    for (const ThirdPartyNotice& notice : AboutAppContent::thirdPartyNotices())
        for (const std::string* text : {&notice.name, &notice.author, &notice.licenseName, &notice.summary})
            texts << QString::fromStdString(*text);
    for (const std::string& highlight : AboutAppContent::privacyAndSecurityHighlights())
        texts << QString::fromStdString(highlight);
    return texts;
}

TEST(WindowText, EveryViewInGermanShowsAndSaysItsInterfaceTranslatedAndUncut) {
    // As with a screen reader running: every label and text is in the accessibility tree.
    QAccessible::setActive(true);
    EnglishWindow english;
    const int englishFailures =
        ScreenshotRun::forEachState(DemoInterfaceLanguage{kTranslations.toStdString(), "en"},
                                    [&english](const ScreenshotState& state, QQuickWindow& window, QString&) {
                                        recordTexts(state, window, english);
                                        return true;
                                    });
    ASSERT_EQ(englishFailures, 0);

    QTranslator german;
    ASSERT_TRUE(german.load(kTranslations + QStringLiteral("/zephra_de.qm")));
    QCoreApplication::installTranslator(&german);
    GermanWindowReader reader(english, outsideTexts());
    ASSERT_TRUE(reader.tableLoaded());
    EXPECT_TRUE(reader.keptWithoutReason().isEmpty())
        << "German equal to its English needs a translator comment saying why:\n"
        << qPrintable(reader.keptWithoutReason().join(u'\n'));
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
            desk.store().meters().model(id)->update(level, level, std::vector<double>(10, level));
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

QQuickItem* findByName(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findByName(child, name)) return found;
    return nullptr;
}

void collectVisibleIcons(QQuickItem* item, std::vector<QQuickItem*>& icons) {
    if (!item->isVisible() || item->opacity() <= 0) return;
    if (QString::fromLatin1(item->metaObject()->className()).contains(QLatin1String("KitIcon"))) icons.push_back(item);
    for (QQuickItem* child : item->childItems()) collectVisibleIcons(child, icons);
}

// The small marks that used to fade into the ground: the armed count under the route column's
// title, the signal chip's swap arrow, and the icons near the window's right edge, where the beat's
// light spills in. Each must read at 4.5:1 in silence and at the loudest beat.
TEST(WindowText, TheArmedCountTheSwapArrowAndTheIconsAtTheRightEdgeReadAtEveryBeat) {
    BeatingDesk shown;
    ASSERT_NE(shown.window, nullptr);
    QQuickItem* root = shown.window->contentItem();
    std::vector<QQuickItem*> marks;
    for (const char* name : {"routeCount", "signalSwapIcon"}) {
        QQuickItem* found = findByName(root, QString::fromLatin1(name));
        ASSERT_NE(found, nullptr) << name;
        marks.push_back(found);
    }
    std::vector<QQuickItem*> icons;
    collectVisibleIcons(root, icons);
    const double edge = shown.window->width() - 44.0;
    int edgeIcons = 0;
    for (QQuickItem* icon : icons) {
        if (icon->mapRectToScene(QRectF(0, 0, icon->width(), icon->height())).right() < edge) continue;
        marks.push_back(icon);
        ++edgeIcons;
    }
    EXPECT_GT(edgeIcons, 0);
    const QImage silent = shown.frameAt(0);
    const QImage loud = shown.frameAt(1);
    const double ratio = loud.width() / static_cast<double>(shown.window->width());
    for (QQuickItem* mark : marks) {
        const QRectF scene = mark->mapRectToScene(QRectF(0, 0, mark->width(), mark->height()));
        const QRect box = QRectF(scene.topLeft() * ratio, scene.size() * ratio).toAlignedRect() & loud.rect();
        const QString what = mark->objectName().isEmpty() ? mark->property("name").toString() : mark->objectName();
        EXPECT_GE(textContrast(silent, box), 4.5) << "in silence: " << qPrintable(what);
        EXPECT_GE(textContrast(loud, box), 4.5) << "at the loudest beat: " << qPrintable(what);
    }
}

// --- Words of the desktop ----------------------------------------------------------------------------

// The words of another desktop that a Linux user reading the window has no use for: its players,
// browser, system and file manager. "Podcasts" is GNOME's player of that name, which the onboarding
// offers too.
QStringList otherPlatformWordsIn(const QString& text) {
    QStringList found;
    for (const char* word : {"Apple", "Safari", "QuickTime", "iTunes", "macOS", "Mac", "Finder"}) {
        const QRegularExpression whole(QStringLiteral("\\b%1\\b").arg(QLatin1String(word)));
        if (whole.match(text).hasMatch()) found << QLatin1String(word);
    }
    return found;
}

// The process picker's notice on a machine where nothing it offers runs, as the window shows it.
QString emptyPickerNotice() {
    DemoDesk desk;
    SimulatedAudioHardware& hardware = desk.hardware();
    for (const AudioObjectId process : hardware.processObjectList().value.value_or(std::vector<AudioObjectId>{}))
        hardware.removeProcess(process);
    QQmlApplicationEngine engine;
    QQuickWindow* window = MainWindowLoader::load(engine, desk.store(), true, false);
    if (!window) return {};
    const QDeadlineTimer deadline(30000);
    for (; !deadline.hasExpired(); QCoreApplication::processEvents(QEventLoop::AllEvents, 20)) {
        const QQuickItem* notice = findByName(window->contentItem(), QStringLiteral("emptyNotice"));
        if (notice && notice->isVisible()) return notice->property("text").toString();
    }
    return {};
}

// The texts that named another desktop's players: the process picker's empty notice in each shipped
// language, and this release's notes, which every language shows as written.
TEST(WindowText, ThePickersEmptyNoticeAndTheReleaseNotesNameNoOtherDesktopsPlayers) {
    ASSERT_EQ(otherPlatformWordsIn(QStringLiteral("Apple Music, QuickTime and the Mac")),
              (QStringList{QStringLiteral("Apple"), QStringLiteral("QuickTime"), QStringLiteral("Mac")}))
        << "the words are found";
    ASSERT_TRUE(otherPlatformWordsIn(QStringLiteral("Rhythmbox, Podcasts, a machine, Applets")).isEmpty())
        << "only as whole words";

    struct Reading {
        QString what;
        QString text;
    };
    std::vector<Reading> readings;
    readings.push_back({QStringLiteral("the picker's notice in English"), emptyPickerNotice()});
    {
        QTranslator german;
        ASSERT_TRUE(german.load(kTranslations + QStringLiteral("/zephra_de.qm")));
        QCoreApplication::installTranslator(&german);
        readings.push_back({QStringLiteral("the picker's notice in German"), emptyPickerNotice()});
        QCoreApplication::removeTranslator(&german);
    }
    EXPECT_NE(readings[0].text, readings[1].text) << "German reads its own notice";
    for (const std::string& line : AppReleaseNotes::highlights())
        readings.push_back({QStringLiteral("a release note"), QString::fromStdString(line)});
    for (const Reading& reading : readings) {
        SCOPED_TRACE(qPrintable(reading.what));
        EXPECT_FALSE(reading.text.isEmpty());
        EXPECT_TRUE(otherPlatformWordsIn(reading.text).isEmpty())
            << qPrintable(otherPlatformWordsIn(reading.text).join(QStringLiteral(", "))) << " in \""
            << qPrintable(reading.text) << '"';
    }
}

// AI Tune's status line is put together in the core from English texts and translated part by part
// in the route store's context: each part it can show has its German text in the shipped table.
TEST(WindowText, EveryPartOfTheAITuneStatusLineReadsInGerman) {
    QTranslator german;
    ASSERT_TRUE(german.load(kTranslations + QStringLiteral("/zephra_de.qm")));
    QCoreApplication::installTranslator(&german);
    QStringList untranslated;
    const AIStatusLine::Localizer localize = [&](const std::string& key, const std::vector<std::string>& arguments) {
        const QString text = QCoreApplication::translate("sorvane::RouteStore", key.c_str());
        if (text == QString::fromStdString(key)) untranslated << text;
        return AIStatusLine::substitute(text.toStdString(), arguments);
    };
    RecommendationInput known;
    known.taste.dominantGenre = "Rock";
    known.headphone.profileName = "Studio One";
    for (const bool confident : {false, true}) {
        known.prominenceConfident = confident;
        EXPECT_TRUE(AIStatusLine::make(RecommendationScope::song, known, true, localize));
    }
    EXPECT_TRUE(AIStatusLine::make(RecommendationScope::taste, known, false, localize));
    EXPECT_TRUE(AIStatusLine::make(RecommendationScope::taste, RecommendationInput{}, false, localize));
    QCoreApplication::removeTranslator(&german);
    EXPECT_TRUE(untranslated.isEmpty()) << "still English: " << qPrintable(untranslated.join(QStringLiteral(" | ")));
}

// --- Keyboard focus ----------------------------------------------------------------------------------

// How many pixels of `box` change by 3:1 or more in luminance from one frame to the other.
int pixelsChangedByThreeToOne(const QImage& before, const QImage& after, const QRect& box) {
    int changed = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const double a = luminance(before.pixel(x, y));
            const double b = luminance(after.pixel(x, y));
            if ((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05) >= 3) ++changed;
        }
    return changed;
}

// The first visible, enabled button in `item`'s tree (itself, when it is one).
QQuickItem* firstFocusableButton(QQuickItem* item) {
    if (!item->isVisible()) return nullptr;
    if (item->inherits("QQuickAbstractButton") && item->isEnabled() && item->width() > 0) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = firstFocusableButton(child)) return found;
    return nullptr;
}

// The popup a view offers under `name` (a menu is the property of the view that opens it).
QObject* findPopup(QQuickItem* item, const char* name) {
    if (auto* popup = item->property(name).value<QObject*>()) return popup;
    for (QQuickItem* child : item->childItems())
        if (QObject* found = findPopup(child, name)) return found;
    return nullptr;
}

// Keyboard focus is seen on the rows of the pickers and the menus: a row focused by Tab changes at
// least a line of pixels as long as the row is wide by 3:1 or more against the same row unfocused,
// as the faders' focus ring does against their track.
TEST(WindowText, AFocusedPickerRowOrMenuEntryStandsOutByThreeToOneAgainstItsUnfocusedLook) {
    struct Place {
        const char* state;
        // The item that holds the rows, and the popup to open first (empty when the state shows it).
        const char* holder;
        const char* popup;
        // Whether the desk saves a layout first, so that the layouts menu has a row.
        bool savesLayout = false;
    };
    const Place places[] = {
        {"process-picker.png", "processRow", ""},
        {"correction-picker.png", "brandHomeList", ""},
        {"editor.png", "importLine", "savedMenu"},
        {"editor.png", "noLayoutsText", "layoutsMenu", true},
    };
    int measured = 0;
    const int failures = ScreenshotRun::forEachState(
        DemoInterfaceLanguage{kTranslations.toStdString(), "en"},
        [&](const ScreenshotState& state, QQuickWindow& window, QString&) {
            for (const Place& place : places) {
                if (state.fileName != QLatin1String(place.state)) continue;
                SCOPED_TRACE(place.holder);
                if (place.savesLayout) {
                    auto* store = window.property("store").value<QObject*>();
                    EXPECT_NE(store, nullptr);
                    if (!store) continue;
                    QString saved;
                    QMetaObject::invokeMethod(store, "saveLayoutForPlace", Q_RETURN_ARG(QString, saved),
                                              Q_ARG(QString, QStringLiteral("Focus")), Q_ARG(QString, QString()));
                    EXPECT_FALSE(store->property("savedLayouts").toList().isEmpty());
                }
                QObject* popup = *place.popup ? findPopup(window.contentItem(), place.popup) : nullptr;
                if (*place.popup) {
                    EXPECT_NE(popup, nullptr) << place.popup;
                    if (!popup) continue;
                    QMetaObject::invokeMethod(popup, "open");
                    EXPECT_TRUE(QTest::qWaitFor([popup] { return popup->property("opened").toBool(); }, 30000));
                }
                QQuickItem* holder = findByName(window.contentItem(), QString::fromLatin1(place.holder));
                // A menu's rows are the buttons beside the named item in the menu.
                if (holder && *place.popup) holder = holder->parentItem();
                QQuickItem* row = holder ? firstFocusableButton(holder) : nullptr;
                EXPECT_NE(row, nullptr) << "no row to focus";
                if (!row) continue;
                // A menu hands its first entry the focus as it opens: the unfocused look is the
                // entry's while the menu itself holds the focus.
                if (popup) holder->forceActiveFocus(Qt::OtherFocusReason);
                EXPECT_TRUE(QTest::qWaitFor([row] { return !row->hasActiveFocus(); }, 30000));
                const QImage unfocused = window.grabWindow();
                row->forceActiveFocus(Qt::TabFocusReason);
                EXPECT_TRUE(QTest::qWaitFor([row] { return row->hasActiveFocus(); }, 30000));
                const QImage focused = window.grabWindow();
                const double ratio = focused.width() / static_cast<double>(window.width());
                const QRectF scene = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
                const QRect box =
                    QRectF(scene.topLeft() * ratio, scene.size() * ratio).toAlignedRect() & focused.rect();
                EXPECT_GE(pixelsChangedByThreeToOne(unfocused, focused, box), box.width())
                    << qPrintable(row->property("text").toString()) << " in " << place.state;
                ++measured;
                if (popup) QMetaObject::invokeMethod(popup, "close");
            }
            return true;
        });
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(measured, static_cast<int>(std::size(places))) << "every place was measured";
}

// The first control in `item`'s tree (itself, when it is one) that Tab reaches: visible and enabled.
QQuickItem* firstTabControl(QQuickItem* item) {
    if (!item->isVisible() || !item->isEnabled()) return nullptr;
    if (item->activeFocusOnTab() && item->width() > 0 && item->height() > 0) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = firstTabControl(child)) return found;
    return nullptr;
}

// Keyboard focus is seen on every other kind of control Tab reaches, as on the rows: the focused
// control changes by 3:1 or more at least as many pixels as its longer side against its unfocused look.
TEST(WindowText, EveryKindOfFocusableControlStandsOutByThreeToOneAgainstItsUnfocusedLook) {
    struct Control {
        const char* state;
        const char* name;  // the control, or the item that holds it first
        const char* kind;
    };
    const Control controls[] = {
        {"desk-routes.png", "settingsButton", "icon button"},
        {"desk-routes.png", "addRouteButton", "icon button"},
        {"desk-routes.png", "activationToggle", "segmented control"},
        {"editor.png", "resetButton", "text button"},
        {"editor.png", "aiTuneMenuButton", "menu button"},
        {"editor.png", "eqBypassToggle", "toggle"},
        {"editor.png", "trimSlider", "slider"},
        {"editor.png", "addCorrectionButton", "text button"},
        {"layout-save.png", "nameField", "text field"},
        {"layout-save.png", "saveButton", "text button"},
        {"deck.png", "seekBar", "seek bar"},
        {"deck.png", "volumeKnob", "knob"},
        {"settings.png", "rowSwitch", "settings switch"},
    };
    int measured = 0;
    const int failures = ScreenshotRun::forEachState(
        DemoInterfaceLanguage{kTranslations.toStdString(), "en"},
        [&](const ScreenshotState& state, QQuickWindow& window, QString&) {
            for (const Control& entry : controls) {
                if (state.fileName != QLatin1String(entry.state)) continue;
                SCOPED_TRACE(std::string(entry.kind) + " " + entry.name + " in " + entry.state);
                QQuickItem* named = findByName(window.contentItem(), QString::fromLatin1(entry.name));
                QQuickItem* control = named ? firstTabControl(named) : nullptr;
                EXPECT_NE(control, nullptr) << "nothing to focus";
                if (!control) continue;
                // A sheet keeps the focus inside itself: there the control only gives it up.
                window.contentItem()->forceActiveFocus(Qt::OtherFocusReason);
                if (control->hasActiveFocus()) control->setFocus(false);
                EXPECT_TRUE(QTest::qWaitFor([control] { return !control->hasActiveFocus(); }, 30000));
                // Without focus the look settles first (a ring may fade out).
                QImage unfocused = window.grabWindow();
                // A window that never holds still (a meter, a clock) is measured as it is after the bound.
                static_cast<void>(QTest::qWaitFor(
                    [&] {
                        const QImage again = window.grabWindow();
                        const bool settled = again == unfocused;
                        unfocused = again;
                        return settled;
                    },
                    5000));
                control->forceActiveFocus(Qt::TabFocusReason);
                EXPECT_TRUE(QTest::qWaitFor([control] { return control->hasActiveFocus(); }, 30000));
                const double ratio = unfocused.width() / static_cast<double>(window.width());
                // The ring may lie just outside the control: the box takes a few pixels around it.
                const QRectF scene =
                    control->mapRectToScene(QRectF(0, 0, control->width(), control->height())).adjusted(-4, -4, 4, 4);
                const QRect box =
                    QRectF(scene.topLeft() * ratio, scene.size() * ratio).toAlignedRect() & unfocused.rect();
                const int needed = static_cast<int>(std::max(control->width(), control->height()) * ratio);
                int changed = 0;
                const bool shown = QTest::qWaitFor(
                    [&] {  // a ring may fade in
                        changed = pixelsChangedByThreeToOne(unfocused, window.grabWindow(), box);
                        return changed >= needed;
                    },
                    30000);
                EXPECT_TRUE(shown);
                EXPECT_GE(changed, needed);
                ++measured;
            }
            return true;
        });
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(measured, static_cast<int>(std::size(controls))) << "every control was measured";
}

}  // namespace
}  // namespace sorvane
