// SPDX-License-Identifier: GPL-3.0-or-later
// Hands immutable filter banks to the render side through one atomic pointer and frees a replaced
// bank only once it is old enough and no render block can still hold it.
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "core/support/executors.h"

namespace sorvane {

// A replaced bank is freed at a later publication once it was retired more than the grace period
// ago and the render epoch shows that every block that could have loaded it has finished. The
// render side only stores its epoch and loads the pointer: it never allocates, locks, waits or frees.
template <class Bank>
class BankRetention final {
public:
    struct Retained {
        std::shared_ptr<Bank> bank;
        double retiredAt = std::numeric_limits<double>::infinity();
        std::uint64_t retiredEpoch = 0;  // render epoch seen when the bank was replaced
    };

    static constexpr double gracePeriodSeconds = 1.0;

    explicit BankRetention(support::MonotonicClock clock) : clock_(std::move(clock)) {}
    BankRetention(const BankRetention&) = delete;
    BankRetention& operator=(const BankRetention&) = delete;

    // Control side. Makes `bank` current, stamps the bank it replaces and drops old retired ones.
    void publish(std::shared_ptr<Bank> bank) {
        const double now = clock_();
        if (!retained_.empty()) retained_.back().retiredAt = now;
        retained_.push_back({bank, std::numeric_limits<double>::infinity(), 0});
        active_.store(bank.get(), std::memory_order_seq_cst);
        // Any block that starts after this load sees the new bank; a block in progress now
        // (odd epoch) may still hold the replaced one until the epoch moves on.
        const std::uint64_t epoch = renderEpoch_.load(std::memory_order_seq_cst);
        if (retained_.size() >= 2) retained_[retained_.size() - 2].retiredEpoch = epoch;
        dropExpired(now);
    }

    // Control side: the bank published last, or null before the first publication.
    std::shared_ptr<Bank> published() const { return retained_.empty() ? nullptr : retained_.back().bank; }
    const std::vector<Retained>& retained() const { return retained_; }

    // Render side, once at the start of a block: the current bank (null before any publication).
    // The bank stays valid until leaveBlock().
    Bank* enterBlock() {
        const std::uint64_t e = renderEpoch_.load(std::memory_order_relaxed);
        renderEpoch_.store((e & 1u) ? e + 2u : e + 1u, std::memory_order_seq_cst);
        return active_.load(std::memory_order_seq_cst);
    }
    // Render side, at the end of a block; does nothing outside a block.
    void leaveBlock() {
        const std::uint64_t e = renderEpoch_.load(std::memory_order_relaxed);
        if (e & 1u) renderEpoch_.store(e + 1u, std::memory_order_release);
    }

private:
    bool renderSideDoneWith(const Retained& r) const {
        if ((r.retiredEpoch & 1u) == 0) return true;
        return renderEpoch_.load(std::memory_order_acquire) != r.retiredEpoch;
    }

    void dropExpired(double now) {
        std::vector<Retained> kept;
        kept.reserve(retained_.size());
        for (std::size_t i = 0; i < retained_.size(); ++i) {
            const Retained& r = retained_[i];
            const bool current = i + 1 == retained_.size();
            if (!current && now - r.retiredAt > gracePeriodSeconds && renderSideDoneWith(r)) {
                continue;
            }
            kept.push_back(r);
        }
        retained_ = std::move(kept);
    }

    support::MonotonicClock clock_;
    std::vector<Retained> retained_;
    std::atomic<Bank*> active_{nullptr};
    std::atomic<std::uint64_t> renderEpoch_{0};
};

}  // namespace sorvane
