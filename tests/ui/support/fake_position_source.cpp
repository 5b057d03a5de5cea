// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_position_source.h"

namespace sorvane::testing {

class FakePositionSource::Feed final : public PositionFeed {
public:
    Feed(FakePositionSource& owner, Handlers handlers) : owner_(owner), handlers(std::move(handlers)) {
        // The newest feed takes over as the live one, even while an older feed still exists.
        owner_.live_ = this;
    }
    ~Feed() override {
        // If feed B has replaced feed A, destroying A later must leave B live.
        if (owner_.live_ == this) owner_.live_ = nullptr;
    }

private:
    // The source must outlive its feeds, as their destructor reads it.
    FakePositionSource& owner_;

public:
    Handlers handlers;
};

std::unique_ptr<PositionFeed> FakePositionSource::start(Handlers handlers) {
    ++starts_;
    return std::make_unique<Feed>(*this, std::move(handlers));
}

void FakePositionSource::finishSetUp() {
    if (!live_) return;
    // A handler that was left empty is skipped.
    if (auto onStarted = live_->handlers.onStarted) onStarted();
}

void FakePositionSource::deliver(const PositionFix& fix) {
    if (!live_) return;
    if (auto onFix = live_->handlers.onFix) onFix(fix);
}

void FakePositionSource::end() {
    if (!live_) return;
    if (auto onEnded = live_->handlers.onEnded) onEnded();
}

}  // namespace sorvane::testing
