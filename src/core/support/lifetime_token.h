// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lets work handed to another turn of the main thread reach its owner only while the owner lives:
// the owner keeps the token as a member, hands out guarded callables, and they do nothing once the
// token is gone. Guarded work and the owner's destructor run on the same thread.
#include <memory>
#include <utility>

namespace sorvane::support {

template <class Owner>
class LifetimeToken final {
public:
    explicit LifetimeToken(Owner& owner) : owner_(std::make_shared<Owner*>(&owner)) {}
    LifetimeToken(const LifetimeToken&) = delete;
    LifetimeToken& operator=(const LifetimeToken&) = delete;

    // A callable that runs action(owner, args...) while the token lives, and nothing afterwards.
    template <class Action>
    auto guard(Action action) const {
        return [weak = std::weak_ptr<Owner*>(owner_), action = std::move(action)](auto&&... args) {
            if (const auto owner = weak.lock()) action(**owner, std::forward<decltype(args)>(args)...);
        };
    }

    // Ends the token early, for owners that must stop their work before their members go.
    void end() { owner_.reset(); }

private:
    std::shared_ptr<Owner*> owner_;
};

}  // namespace sorvane::support
