// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A position source driven by the test: it keeps the handlers of the feed it started last, and the
// test finishes its set-up, delivers fixes or ends it.
#include <functional>

#include "core/layouts/position_source.h"

namespace sorvane::testing {

class FakePositionSource final : public PositionSource {
public:
    std::unique_ptr<PositionFeed> start(Handlers handlers) override;

    bool hasLiveFeed() const { return live_ != nullptr; }
    int startCount() const { return starts_; }

    // Each calls the live feed's handler through a copy, as the handler may destroy the feed.
    void finishSetUp();
    void deliver(const PositionFix& fix);
    void end();

private:
    class Feed;

    Feed* live_ = nullptr;
    int starts_ = 0;
};

}  // namespace sorvane::testing
