// SPDX-License-Identifier: GPL-3.0-or-later
// The correction-profile picker over small catalogs on disk: pages, filters, searches, texts and
// the choice of a profile.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <optional>

#include "core/profiles/bundled_profile_catalog.h"
#include "core/profiles/catalog_fixture.h"
#include "support/shipped_translation.h"
#include "ui/editor/correction_profile_picker_model.h"

namespace sorvane::testing {
namespace {

// Runs the picker over a catalog written to disk for the test. There is no picker until
// writeCatalog() has run, so each test starts with it or calls it before using the picker; then
// load() fills the picker through the event loop, while loadNow() has it ready on return.
class PickerTest : public ::testing::Test {
protected:
    // The order matters: the index is written from the result of writing the catalog, the catalog
    // opens the finished folder, and the picker is built on that catalog. Call it once per test,
    // since a second call would replace the catalog before the picker built on it.
    void writeCatalog(const std::vector<HeadphoneProfile>& profiles) {
        files.writeIndex(files.writeCatalog(profiles));
        catalog = std::make_unique<BundledProfileCatalog>(std::vector<std::filesystem::path>{files.folder()});
        picker = std::make_unique<CorrectionProfilePickerModel>(*catalog);
    }

    // Ids and names are numbered from 0, as in "ID-Acme0" and "Acme Model 0", so no two profiles
    // of a brand collide and a search for the brand finds all of them.
    static std::vector<HeadphoneProfile> manyModels(const std::string& brand, int count) {
        std::vector<HeadphoneProfile> list;
        for (int i = 0; i < count; ++i)
            list.push_back(catalogProfile("ID-" + brand + std::to_string(i), brand + " Model " + std::to_string(i)));
        return list;
    }

    // Collects one field of each row in row order. A key that a row lacks gives an empty string,
    // not a failure.
    QStringList names(const QVariantList& rows, const char* key = "name") {
        QStringList list;
        for (const auto& row : rows) list << row.toMap()[key].toString();
        return list;
    }

    // The counts read as the English desk shows them.
    std::optional<testing::ShippedTranslation> english{std::in_place, "en"};
    // Members are destroyed in reverse order: the picker goes first, then the catalog it was built
    // on, then the files.
    CatalogFixture files;
    std::unique_ptr<BundledProfileCatalog> catalog;
    std::unique_ptr<CorrectionProfilePickerModel> picker;
};

TEST_F(PickerTest, LoadsInTheBackgroundThenShowsTheBrandHome) {
    writeCatalog({catalogProfile("A", "Sennheiser HD 650"), catalogProfile("B", "Zorloo Ztella")});
    EXPECT_EQ(picker->page(), "loading");
    EXPECT_TRUE(picker->otherBrands().isEmpty());
    EXPECT_EQ(picker->headerTitle(), "Correction Profiles");
    picker->load();
    // load() has returned but no events have run yet, so the page has not changed.
    EXPECT_EQ(picker->page(), "loading");
    // The result arrives through the event loop, which the test must run itself, in slices of up
    // to 20 ms. The limit of 30 seconds turns a load that never ends into a failed assertion
    // instead of a hang.
    QElapsedTimer timer;
    timer.start();
    while (!picker->isLoaded() && timer.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(picker->isLoaded());
    EXPECT_EQ(picker->page(), "brandHome");
    // Fails only if both lists are empty; which brands count as popular is left open.
    EXPECT_FALSE(picker->popularBrands().isEmpty() && picker->otherBrands().isEmpty());
}

TEST_F(PickerTest, ClosingWhileLoadingIsHarmless) {
    writeCatalog(manyModels("Acme", 50));
    picker->load();
    // Only the picker goes while the load may still be running; the catalog and its files stay.
    picker.reset();
    // Keeps handling events for 300 ms so that a late result has time to arrive for the destroyed
    // picker. There is no expectation: the test passes by not crashing.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300) QCoreApplication::processEvents();
}

TEST_F(PickerTest, GlobalSearchPagesOverflowAndNoMatch) {
    // The two brands sit on either side of the limit of 120 rows: 130 matches overflow by 10,
    // while exactly 120 must not overflow.
    std::vector<HeadphoneProfile> all = manyModels("Acme", 130);
    std::vector<HeadphoneProfile> exact = manyModels("Zeta", 120);
    all.insert(all.end(), exact.begin(), exact.end());
    writeCatalog(all);
    picker->loadNow();

    // Blank text does not count as a search, so the page stays, but the clear button goes by the
    // raw text and shows.
    picker->setGlobalSearch("  \t");
    EXPECT_EQ(picker->page(), "brandHome");
    EXPECT_TRUE(picker->showsClearButton());

    picker->setGlobalSearch("acme");
    EXPECT_EQ(picker->page(), "globalResults");
    EXPECT_EQ(picker->globalResults().size(), 120);
    EXPECT_EQ(picker->globalOverflowText(), "+10 more — keep typing to narrow");

    // All matches fit, so there must be no "+0 more" text.
    picker->setGlobalSearch("zeta");
    EXPECT_EQ(picker->globalResults().size(), 120);
    EXPECT_TRUE(picker->globalOverflowText().isEmpty());

    picker->setGlobalSearch(" nothing here ");
    EXPECT_TRUE(picker->globalResults().isEmpty());
    // The message quotes the search as typed, with its outer spaces.
    EXPECT_EQ(picker->globalNoMatchText(), "No headphone matches “ nothing here ”.");

    picker->clearGlobalSearch();
    EXPECT_EQ(picker->page(), "brandHome");
    EXPECT_FALSE(picker->showsClearButton());
}

TEST_F(PickerTest, BrandFilterNarrowsOnlyTheOtherBrands) {
    writeCatalog({catalogProfile("1", "Sennheiser HD 650"), catalogProfile("2", "Åkerblom One"),
                  catalogProfile("3", "Akoustik Two"), catalogProfile("4", "Moon Drop Kato"),
                  catalogProfile("5", "Zorloo Ztella")});
    picker->loadNow();
    // Kept to show in each case below that the filter leaves the popular brands alone.
    const QStringList popularBefore = names(picker->popularBrands());

    struct Case {
        const char* filter;
        QStringList want;
    };
    // The filter is trimmed and ignores case, also beyond ASCII: "åk" finds "Åkerblom", whereas
    // "ak" finds only "Akoustik".
    const Case cases[] = {
        {"  ZOR\t", {"Zorloo"}},
        {"ak", {"Akoustik"}},  // accents are not folded
        {"åk", {"Åkerblom"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        picker->setBrandFilter(QString::fromUtf8(c.filter));
        QStringList got = names(picker->otherBrands());
        for (const QString& name : c.want) EXPECT_TRUE(got.contains(name)) << name.toStdString();
        // With the contains checks above, an equal size means that nothing else got through. The
        // order is not tested.
        EXPECT_EQ(got.size(), c.want.size());
        EXPECT_EQ(names(picker->popularBrands()), popularBefore);
    }
    picker->setBrandFilter("  xyz ");
    EXPECT_TRUE(picker->otherBrands().isEmpty());
    EXPECT_EQ(picker->brandNoMatchText(), "No brand matches “  xyz ”.");

    picker->setBrandFilter("");
    const QVariantList rows = picker->otherBrands();
    // Two rows are the least that show both sides of the divider rule: a row with a divider and
    // the last one without.
    ASSERT_GE(rows.size(), 2);
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].toMap()["showsDivider"].toBool(), i + 1 < rows.size());
    }
}

TEST_F(PickerTest, BrandPageStartsWithAnEmptyModelSearch) {
    writeCatalog({catalogProfile("1", "Zorloo Ztella", "oratory1990", HeadphoneWearStyle::inEar),
                  catalogProfile("2", "Zorloo Zuper"), catalogProfile("3", "Akoustik Two")});
    picker->loadNow();
    picker->setBrandFilter("zor");
    picker->openBrand("Zorloo");
    EXPECT_EQ(picker->page(), "brand");
    EXPECT_EQ(picker->headerTitle(), "Zorloo");
    // Counts the profiles of the opened brand, 2 of the 3 in the catalog.
    EXPECT_EQ(picker->headerSubtitle(), "2 profiles · Bundled correction library: AutoEq");
    EXPECT_EQ(picker->brandSearchPlaceholder(), "Search Zorloo models");
    EXPECT_EQ(picker->brandProfiles().size(), 2);

    picker->setProfileSearch("nope");
    EXPECT_TRUE(picker->brandProfiles().isEmpty());
    EXPECT_EQ(picker->brandNoMatchModelText(), "No Zorloo model matches “nope”.");

    // Going back keeps the brand filter, but the model search "nope" must be gone when the brand
    // is opened again, or its page would start out empty.
    picker->closeBrand();
    EXPECT_EQ(picker->page(), "brandHome");
    EXPECT_EQ(picker->brandFilter(), "zor");
    picker->openBrand("Zorloo");
    EXPECT_TRUE(picker->profileSearch().isEmpty());
    EXPECT_EQ(picker->brandProfiles().size(), 2);

    // The first row has a measurer and a wear style, the second has neither: its detail falls back
    // on the library name and its badge is empty.
    const QVariantMap row = picker->brandProfiles()[0].toMap();
    EXPECT_EQ(row["detail"], "oratory1990 · IEM · 1 filter");
    EXPECT_EQ(row["badge"], "IEM");
    const QVariantMap plain = picker->brandProfiles()[1].toMap();
    EXPECT_EQ(plain["detail"], "Bundled correction library: AutoEq · 1 filter");
    EXPECT_EQ(plain["badge"], "");
}

// The counts take the singular and plural forms of the shipped tables, English and German.
TEST_F(PickerTest, SubtitleCountsAndFixedCatalogFigure) {
    ASSERT_TRUE(english->installed());
    EXPECT_EQ(CorrectionProfilePickerModel::brandSubtitle(1), "1 profile · Bundled correction library: AutoEq");
    EXPECT_EQ(CorrectionProfilePickerModel::brandSubtitle(0), "0 profiles · Bundled correction library: AutoEq");
    HeadphoneProfile profile = catalogProfile("1", "Zorloo Ztella", "oratory1990");
    // Copies the profile's single filter to make two, which calls for the plural form.
    profile.filters.resize(2, profile.filters.front());
    EXPECT_EQ(CorrectionProfilePickerModel::profileDetail(profile), "oratory1990 · 2 filters");
    // The English table is taken out before the German one goes in, so that no English text can
    // answer for a German one.
    english.reset();
    const testing::ShippedTranslation german("de");
    ASSERT_TRUE(german.installed());
    EXPECT_TRUE(CorrectionProfilePickerModel::brandSubtitle(1).startsWith(QStringLiteral("1 Profil ·")));
    EXPECT_TRUE(CorrectionProfilePickerModel::brandSubtitle(3).startsWith(QStringLiteral("3 Profile ·")));
    EXPECT_EQ(CorrectionProfilePickerModel::profileDetail(profile), "oratory1990 · 2 Filter");
    english.emplace("en");
    writeCatalog({catalogProfile("1", "Zorloo Ztella")});
    // The figure is a constant of the catalog class, not a count: the catalog on disk here holds
    // one profile.
    const QString figure = QString::number(BundledProfileCatalog::bundledProfileCount);
    EXPECT_TRUE(picker->globalSearchPlaceholder().contains(figure));
    EXPECT_TRUE(picker->headerSubtitle().contains(figure));
}

TEST_F(PickerTest, ChoosingHandsOnOneProfileThenDismisses) {
    writeCatalog({catalogProfile("1", "Zorloo Ztella"), catalogProfile("2", "Zorloo Zuper")});
    picker->loadNow();
    // Both signals write to one list, so the test sees their order as well as their number.
    QStringList events;
    QObject::connect(picker.get(), &CorrectionProfilePickerModel::profileChosen,
                     [&](const QString& id) { events << "chosen " + id; });
    QObject::connect(picker.get(), &CorrectionProfilePickerModel::dismissRequested, [&] { events << "dismiss"; });

    // Closing without a choice asks for dismissal and hands on no profile.
    picker->close();
    EXPECT_EQ(events, QStringList{"dismiss"});
    events.clear();
    picker->setGlobalSearch("zuper");
    picker->choose("1");  // not on the page shown
    EXPECT_TRUE(events.isEmpty());
    picker->choose("2");
    // The id has to go out before the dismissal, so that a listener has the choice before it
    // closes the picker.
    EXPECT_EQ(events, (QStringList{"chosen 2", "dismiss"}));
}

}  // namespace
}  // namespace sorvane::testing
