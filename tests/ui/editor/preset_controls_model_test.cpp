// SPDX-License-Identifier: GPL-3.0-or-later
// The tone desk's preset controls against a route store over the simulated hardware: the name a
// new preset is offered, the SAVED menu's list and badge, importing a file onto the route, and the
// name the preset name sheet hands over.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUrl>
#include <QVariantMap>

#include <fstream>

#include "store/route_store_fixture.h"
#include "support/private_session_bus.h"
#include "ui/editor/preset_controls_model.h"
#include "ui/kit/name_entry.h"
#include "ui/system/background_work.h"

namespace sorvane::testing {
namespace {

// The identifier "STUDIO-1" and the name "Studio One" differ on purpose, so a test can tell which
// of the two ends up in a suggested name.
HeadphoneProfile studioProfile() {
    return HeadphoneProfile("STUDIO-1", "Studio One", "AutoEq", std::nullopt, HeadphoneProfile::ProfileType::parametric,
                            -6.3, {ParametricFilterSpec(ParametricFilterSpec::Shape::peaking, 1000, 2, 1.4)},
                            std::nullopt, std::nullopt, HeadphoneWearStyle::overEar, false);
}

class PresetControlsModelTest : public RouteStoreFixture {
protected:
    void SetUp() override {
        addApp("org.example.Player");
        store = makeStore();
        routeID = addRouteFor(*store, "org.example.Player");
        controls.setStore(store.get());
        // The model takes the route as text, so the identifier is converted here and the original
        // is kept for direct calls on the store.
        controls.setRouteID(QString::fromStdString(routeID.toString()));
    }

    QUrl write(const QString& name, const std::string& contents) {
        const QString path = folder.filePath(name);
        // The unnamed stream is closed at the end of this statement, so the contents are on disk
        // before the URL is returned. Binary mode keeps the bytes unchanged, and opening the file
        // truncates it, so a second write to the same name replaces the contents.
        std::ofstream(path.toStdString(), std::ios::binary) << contents;
        return QUrl::fromLocalFile(path);
    }

    // Imports the file and runs the event loop until the answer is back: true once the preset is
    // stored, false once the file was refused.
    bool import(const QUrl& file) {
        bool refused = false;
        const auto connection =
            QObject::connect(&controls, &PresetControlsModel::importRefused, [&refused] { refused = true; });
        // The count is taken before the import starts, because success is recognised by the list
        // changing size. Comparing with zero would not work once a preset exists.
        const auto before = controls.presets().size();
        controls.importFile(file);
        PrivateSessionBus::processEventsUntil([&] { return refused || controls.presets().size() != before; });
        // The lambda refers to the local variable refused, so the connection must not outlive this
        // call.
        QObject::disconnect(connection);
        return !refused && controls.presets().size() != before;
    }

    QStringList presetNames() const {
        QStringList names;
        for (const QVariant& preset : controls.presets()) names << preset.toMap().value("name").toString();
        return names;
    }

    QTemporaryDir folder;
    std::unique_ptr<RouteStore> store;
    support::Uuid routeID;
    PresetControlsModel controls;
};

TEST_F(PresetControlsModelTest, SuggestsTheGenreThenTheCorrectionModel) {
    // A route without a chosen genre or correction is offered "Flat". Each step below adds one
    // part, and the two parts are joined by a middle dot.
    EXPECT_EQ(controls.suggestedName(), "Flat");
    store->setGenre(GenrePreset::hipHop, routeID);
    EXPECT_EQ(controls.suggestedName(), "Hip-Hop");
    store->addCorrectionProfile(studioProfile(), routeID);
    EXPECT_EQ(controls.suggestedName(), QStringLiteral("Hip-Hop \u00B7 Studio One"));

    // A random identifier matches no route in the store, so the suggestion falls back to "Preset",
    // the same text the static function gives for no route at all.
    controls.setRouteID(QString::fromStdString(support::Uuid::random().toString()));
    EXPECT_EQ(controls.suggestedName(), "Preset");
    EXPECT_EQ(PresetControlsModel::suggestedName(std::nullopt), "Preset");
}

TEST_F(PresetControlsModelTest, ListsSavedPresetsNewestFirstWithACountBadgeUntilTheLastIsDeleted) {
    EXPECT_TRUE(controls.presets().isEmpty());
    EXPECT_EQ(controls.badge(), "");

    int announced = 0;
    QObject::connect(&controls, &PresetControlsModel::presetsChanged, [&] { ++announced; });
    double seconds = 700000000;
    for (const char* name : {"One", "Two", "Three"}) {
        // Each save gets a clock reading 60 seconds after the one before, from 700000060 to
        // 700000180. Without distinct times "newest first" would have no defined order.
        now = support::Date(seconds += 60);
        controls.save(name);
    }
    EXPECT_EQ(presetNames(), (QStringList{"Three", "Two", "One"}));
    EXPECT_EQ(controls.badge(), "3");
    // At least one announcement per save is required, not exactly one, so extra signals do no
    // harm.
    EXPECT_GE(announced, 3);

    // Presets are removed by identifier, not by name. After the last one the badge must be empty
    // text, not "0".
    for (const QVariant& preset : controls.presets()) controls.remove(preset.toMap().value("id").toString());
    EXPECT_TRUE(controls.presets().isEmpty());
    EXPECT_EQ(controls.badge(), "");
}

TEST_F(PresetControlsModelTest, ImportingAParametricFileStoresItUnderTheFileNameAndAppliesIt) {
    // The name has two dots to show that only the last suffix is dropped: "Studio.v2.txt" becomes
    // "Studio.v2", not "Studio".
    const QUrl file = write("Studio.v2.txt", "Preamp: -4.5 dB\nFilter 1: ON PK Fc 100 Hz Gain 3.0 dB Q 0.7\n");
    // The file is read off the window's thread and the answer comes back later: the call returns
    // before anything is stored.
    controls.importFile(file);
    EXPECT_TRUE(controls.presets().isEmpty()) << "the import answered within the call, on the window's thread";
    // This must be an ASSERT, because first() below needs a list that is not empty.
    ASSERT_TRUE(PrivateSessionBus::processEventsUntil([&] { return !controls.presets().isEmpty(); }));

    ASSERT_EQ(controls.presets().size(), 1);
    const QVariantMap preset = controls.presets().first().toMap();
    EXPECT_EQ(preset.value("name").toString(), "Studio.v2");
    EXPECT_TRUE(preset.value("hasParametricFilters").toBool());
    // The preset list only shows that the file was stored. The route's profile name shows that it
    // was applied as well.
    EXPECT_EQ(store->route(routeID)->importedProfileName, "Studio.v2");
}

// Holds the window's background threads busy until it is freed or goes.
class BusyBackgroundThreads {
public:
    // The pool's limit is noted before it is lowered to one thread, and that thread is then given
    // a task that waits on freed_. Work started afterwards has to queue until free() is called.
    BusyBackgroundThreads() : threads_(background_work::pool().maxThreadCount()) {
        background_work::pool().setMaxThreadCount(1);
        background_work::start([this] {
            // Released from inside the task, so waitUntilBusy() returns true only once a
            // background thread has really picked it up.
            started_.release();
            freed_.acquire();
        });
    }
    // The destructor also runs when an ASSERT leaves the test early. It lets the task go before it
    // restores the limit, so neither a blocked thread nor a pool of one is left to later tests.
    ~BusyBackgroundThreads() {
        free();
        background_work::pool().setMaxThreadCount(threads_);
    }
    // The task holds this object's address and the destructor restores the pool's limit, so a copy
    // would restore it a second time and release a semaphore nobody waits on.
    BusyBackgroundThreads(const BusyBackgroundThreads&) = delete;
    BusyBackgroundThreads& operator=(const BusyBackgroundThreads&) = delete;

    // The wait has a time limit, so a thread that never starts gives a failed assertion instead of
    // a test that hangs.
    bool waitUntilBusy() { return started_.tryAcquire(1, PrivateSessionBus::hangBoundMs); }
    void free() {
        // The test calls free() and the destructor calls it again; the flag makes the second call
        // do nothing.
        if (!isFree_) freed_.release();
        isFree_ = true;
    }

private:
    int threads_;
    QSemaphore started_;
    QSemaphore freed_;
    bool isFree_ = false;
};

// The file is read on the background threads, not on the window's: while they are busy nothing is
// read or answered however long the window runs, and the preset is the file as they find it.
TEST_F(PresetControlsModelTest, TheFileIsReadOnTheBackgroundThreadsAndNotOnTheWindows) {
    const QUrl file = write("Studio.txt", "Preamp: -4.5 dB\nFilter 1: ON PK Fc 100 Hz Gain 3.0 dB Q 0.7\n");
    BusyBackgroundThreads busy;
    // The thread has to be held before the import is requested; otherwise the checks below would
    // not prove that the read is waiting for it.
    ASSERT_TRUE(busy.waitUntilBusy());

    bool refused = false;
    QObject::connect(&controls, &PresetControlsModel::importRefused, [&refused] { refused = true; });
    controls.importFile(file);
    // Anything already posted to the window's thread is delivered here, so an answer given too
    // early would show up in the two checks that follow.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(controls.presets().isEmpty()) << "the import answered while the background threads were busy";
    EXPECT_FALSE(refused);

    // The file is rewritten while the read is still queued. Preamp and frequency both differ from
    // the first version, so -2.0 dB and 200 Hz on the route can only come from a read made after
    // this point.
    write("Studio.txt", "Preamp: -2.0 dB\nFilter 1: ON PK Fc 200 Hz Gain 1.5 dB Q 0.7\n");
    busy.free();
    // A refusal ends the wait too, so it is reported at once by the next line instead of after the
    // time limit.
    ASSERT_TRUE(PrivateSessionBus::processEventsUntil([&] { return refused || !controls.presets().isEmpty(); }));
    ASSERT_FALSE(refused);
    const AppRoute route = *store->route(routeID);
    EXPECT_EQ(route.importedProfileName, "Studio");
    EXPECT_EQ(route.importedParametricPreampDb, -2.0) << "the file was read before the background threads were free";
    ASSERT_EQ(route.importedParametricFilters.size(), 1u);
    EXPECT_EQ(route.importedParametricFilters.front().frequencyHz, 200.0);
}

TEST_F(PresetControlsModelTest, AFileThatIsNoParametricEQStoresAndAppliesNothing) {
    const std::pair<const char*, std::string> refused[] = {
        {"Empty.txt", ""},
        {"Prose.txt", "Just some notes about my headphones.\n"},
        {"Latin1.txt", "# Kopfh\xf6rer\nFilter 1: ON PK Fc 100 Hz Gain 3.0 dB Q 0.7\n"},
    };
    // The Latin-1 file carries a filter line that other tests import successfully. What sets it
    // apart is the byte 0xF6, which is not valid UTF-8 before an "r", so the whole file is refused
    // and not just its comment line.
    for (const auto& [name, contents] : refused) {
        EXPECT_FALSE(import(write(name, contents))) << name;
    }
    // A path that does not exist and a URL that is not a local file must both come back as a
    // refusal, not leave the caller without an answer.
    EXPECT_FALSE(import(QUrl::fromLocalFile(folder.filePath("Missing.txt"))));
    EXPECT_FALSE(import(QUrl(QStringLiteral("https://example.invalid/Remote.txt"))));
    // Checked once after all the attempts: neither the list nor the route may keep a trace of any
    // of them.
    EXPECT_TRUE(controls.presets().isEmpty());
    EXPECT_FALSE(store->route(routeID)->importedProfileName.has_value());
}

TEST(PresetNameSheetTest, HandsOverTheNameWithoutBlanksAtItsEndsAndNeverAnEmptyOne) {
    const struct {
        QString typed;
        QString delivered;
        bool canSave;
    } cases[] = {
        {"Night Drive", "Night Drive", true},
        {"  Night  Drive \t", "Night  Drive", true},
        {"\nLate\r\n", "Late", true},
        {"", "", false},
        {"   ", "", false},
        {" \n\t ", "", false},
    };
    // One sheet serves all the cases, so each setText() must replace both the text and the savable
    // state of the case before. Blanks inside a name are kept, as the two spaces in "Night  Drive"
    // show, while a name of blanks only becomes empty and cannot be saved.
    NameEntry sheet;
    for (const auto& each : cases) {
        sheet.setText(each.typed);
        EXPECT_EQ(sheet.trimmed(), each.delivered) << each.typed.toStdString();
        EXPECT_EQ(sheet.isSavable(), each.canSave) << each.typed.toStdString();
    }
}

}  // namespace
}  // namespace sorvane::testing
