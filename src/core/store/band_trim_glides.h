// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pending band and trim glides of every route: which band gains and output trims are moving
// towards a target, and where each one stands in the render chain. It decides whether a gain request
// applies at once or glides, steps every glide on the meter tick and tells the caller what to write
// into the route record and the render chain; it touches neither itself.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/support/uuid.h"

namespace sorvane {

class BandTrimGlides {
public:
    // The trim moves at this speed whatever the band pace is.
    static constexpr double trimPaceDbPerSecond = 6.0;
    // While a glide runs the record follows the chain on every this-many-th tick (and on arrival).
    static constexpr std::uint64_t recordEveryTicks = 3;

    // What a request asks of the caller, in this order: write `valueDb` into the route record, set it
    // on the route's chain (created if needed), and retime the meter timer because a glide started.
    struct Outcome {
        double valueDb = 0.0;
        bool writeRecord = false;
        bool setChain = false;
        bool retimeMeterTimer = false;
    };

    struct BandValue {
        int band = 0;
        double gainDb = 0.0;
        friend bool operator==(const BandValue&, const BandValue&) = default;
    };

    // The route record's values a step starts from where a band or the trim has no live value yet.
    struct RecordValues {
        std::vector<double> bandGainsDb;
        double outputTrimDb = 0.0;
    };

    // What one tick (or landing) did to one route: the values to set on its chain, the values to write
    // into its record, and which glides arrived at their targets.
    struct RouteStep {
        support::Uuid route;
        std::vector<BandValue> chainBands{};
        std::vector<BandValue> recordBands{};
        std::optional<double> chainTrimDb{};
        std::optional<double> recordTrimDb{};
        std::vector<int> arrivedBands{};
        bool trimArrived = false;
    };

    // Returns the record values of a route the tick may step, or none to leave its glides untouched
    // (no render chain, or no record).
    using RecordLookup = std::function<std::optional<RecordValues>(const support::Uuid& route)>;

    // A new gain for one band of a route the caller has, with `recordGainDb` the band's gain in the
    // record. The gain is limited to the band range. It glides only when `glide` is set and the route
    // is live; otherwise it ends any glide of the band and applies at once, touching the record only
    // when the value differs and the chain only when the record changed or a glide was cut short.
    // A non-finite gain changes nothing.
    Outcome requestBandGain(const support::Uuid& route, int band, double gainDb, bool glide, bool isLive,
                            double recordGainDb);

    // A new output trim, not limited. A live route always (re)starts a trim glide; a stopped one
    // takes it at once, record and chain, even when unchanged. A non-finite trim changes nothing.
    Outcome requestTrim(const support::Uuid& route, double trimDb, bool isLive);

    // Steps every glide of every route that `lookup` returns values for: bands by dt × bandPace, the
    // trim by dt × trimPaceDbPerSecond, arriving exactly on the target when within one step. The record
    // values are due when `tick` is a multiple of recordEveryTicks, and always on arrival. Band
    // targets beyond the record's bands are dropped. A non-finite or negative dt or pace steps nothing.
    std::vector<RouteStep> advance(double dt, double bandPaceDbPerSecond, std::uint64_t tick,
                                   const RecordLookup& lookup);

    // Ends every glide of a route on its target (when the route stops): all targets go to both the
    // chain and the record. Band targets not below `bandCount` are dropped.
    RouteStep landRoute(const support::Uuid& route, std::size_t bandCount);
    // Forgets every glide of a route (when the route is removed).
    void dropRoute(const support::Uuid& route);

    bool hasPendingGlides() const;
    // The trim a pending trim glide is heading for.
    std::optional<double> pendingTrimTarget(const support::Uuid& route) const;

private:
    using BandMap = std::map<int, double>;

    Outcome applyBandNow(const support::Uuid& route, int band, double targetDb, double recordGainDb);
    Outcome glideBand(const support::Uuid& route, int band, double targetDb, double recordGainDb);
    void stepBands(RouteStep& step, const RecordValues& record, double stepDb, bool recordDue);
    void stepTrim(RouteStep& step, double recordTrimDb, double stepDb, bool recordDue);

    std::unordered_map<support::Uuid, BandMap> bandTargets_;
    std::unordered_map<support::Uuid, BandMap> bandLiveGains_;
    std::unordered_map<support::Uuid, double> trimTargets_;
    std::unordered_map<support::Uuid, double> trimLiveValues_;
};

}  // namespace sorvane
