// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QString>

#include "route_store_fixture.h"
#include "ui/store/shown_route.h"

namespace sorvane::testing {
namespace {

// Checks that a ShownRoute presents the route named by its identifier in its current store, and
// nothing when either is missing or does not match. The tests change the store or the view's two
// inputs, then read the record, the live state and the count of changed signals to see that the
// view keeps up by itself.
class ShownRouteTest : public RouteStoreFixture {
protected:
    static QString text(const support::Uuid& id) { return QString::fromStdString(id.toString()); }
};

TEST_F(ShownRouteTest, FollowsItsRouteThroughEditsStartsAndRemoval) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    ShownRoute shown;
    int changes = 0;
    QObject::connect(&shown, &ShownRoute::changed, [&] { ++changes; });
    shown.setStore(store.get());
    shown.setRouteID(text(id).toLower());
    ASSERT_TRUE(shown.record());
    EXPECT_EQ(shown.id(), id) << "the identifier is read in either case";
    EXPECT_EQ(shown.record()->id, id);
    EXPECT_FALSE(shown.record()->isMuted);
    EXPECT_FALSE(shown.isLive());

    // Setting the store and identifier may already have signalled, so the count restarts to cover
    // the mute alone.
    changes = 0;
    store->setMute(true, id);
    EXPECT_TRUE(shown.record()->isMuted) << "an edit is seen without asking the store again";
    EXPECT_GT(changes, 0);

    store->startAudio(id, false);
    EXPECT_TRUE(shown.isLive());
    store->stopAudio(id);
    EXPECT_FALSE(shown.isLive());

    changes = 0;
    store->removeRoute(id);
    EXPECT_FALSE(shown.record()) << "a removed route leaves nothing to show";
    EXPECT_FALSE(shown.isLive());
    // The identifier outlives its route: only the record goes away.
    EXPECT_EQ(shown.id(), id);
    EXPECT_GT(changes, 0);
}

TEST_F(ShownRouteTest, ShowsOnlyWhatItsStoreAndIdentifierName) {
    addApp("org.example.Player");
    addApp("org.example.Radio");
    auto store = makeStore();
    const auto player = addRouteFor(*store, "org.example.Player");
    const auto radio = addRouteFor(*store, "org.example.Radio");
    ShownRoute shown;
    shown.setRouteID(text(player));
    EXPECT_FALSE(shown.record()) << "no store, no route";

    shown.setStore(store.get());
    ASSERT_TRUE(shown.record());
    EXPECT_EQ(shown.record()->id, player);

    shown.setRouteID(text(radio));
    ASSERT_TRUE(shown.record());
    EXPECT_EQ(shown.record()->id, radio) << "a new identifier is read at once";

    // Three ways to match nothing: an empty identifier, text that is not one, and a well-formed
    // one that no route has.
    for (const QString& unknown : {QString(), QStringLiteral("not an id"), text(support::Uuid::random())}) {
        SCOPED_TRACE(unknown.toStdString());
        shown.setRouteID(unknown);
        EXPECT_FALSE(shown.record());
        EXPECT_FALSE(shown.isLive());
    }

    shown.setRouteID(text(player));
    shown.setStore(nullptr);
    EXPECT_FALSE(shown.record()) << "without its store the view shows no route";
    // The identifier still names this route, so a view that kept listening to the old store could
    // show it again on this edit.
    store->setMute(true, player);
    EXPECT_FALSE(shown.record()) << "a store let go of is no longer followed";
}

}  // namespace
}  // namespace sorvane::testing
