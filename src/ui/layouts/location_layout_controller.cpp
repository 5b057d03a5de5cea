// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layouts/location_layout_controller.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "core/layouts/geofence_place_event_source.h"
#include "core/support/json_error.h"
#include "core/support/settings_registry.h"

namespace sorvane {

// Everything one running capture needs, held together so that the feed and the timer are released
// at the same time. A filled capture_ is what marks a capture as running.
struct LocationLayoutController::Capture {
    std::string name;
    std::unique_ptr<PositionFeed> feed;
    QTimer timer;
};

namespace {

std::string trimmed(const std::string& name) {
    return QString::fromStdString(name).trimmed().toStdString();
}

int captureTimeoutMilliseconds(double seconds) {
    // Written as a negated comparison so that NaN also gives 0, which makes the timer fire on the
    // next event loop pass.
    if (!(seconds > 0)) return 0;
    // The cap is applied before the conversion, so a huge or infinite value cannot overflow the
    // int; 2.5 seconds gives 2500.
    return static_cast<int>(
        std::lround(std::min(seconds, LocationLayoutController::longestCaptureTimeoutSeconds) * 1000.0));
}

}  // namespace

// Without an event source a geofence one is built from services_.positions, so the positions
// service must be set and services_ must be initialised before eventSource_.
LocationLayoutController::LocationLayoutController(support::UserDefaults& defaults,
                                                   std::unique_ptr<PlaceEventSource> eventSource,
                                                   bool managesSystemAuthorization, LocationServices services,
                                                   QObject* parent)
    : QObject(parent),
      defaults_(defaults),
      services_(std::move(services)),
      eventSource_(eventSource ? std::move(eventSource)
                               : std::make_unique<GeofencePlaceEventSource>(*services_.positions)),
      managesSystemAuthorization_(managesSystemAuthorization),
      storedPlaces_(defaults, std::string(settings::savedPlaces.key)) {
    isEnabled_ = settings::locationLayoutsEnabled.read(defaults_);
    places_ = storedPlaces_.load<SavedPlace>([](const nlohmann::json& json) { return SavedPlace::fromJson(json); });
    // The callbacks hold a guarded pointer rather than `this`, so an event that comes after the
    // controller is gone does nothing.
    QPointer<LocationLayoutController> self(this);
    eventSource_->onArrive = [self](const support::Uuid& placeID) {
        if (self) self->handleArrival(placeID);
    };
    eventSource_->onLeave = [self](const support::Uuid& placeID) {
        if (self) self->handleLeave(placeID);
    };
    // At start-up the permission is only read. The user is asked when the feature is switched on
    // or a place is captured.
    if (isEnabled_) {
        refreshAuthorizationState();
        restartMonitoring();
    }
}

LocationLayoutController::~LocationLayoutController() {
    // The callbacks are cut before the members are destroyed, so the event source cannot call into
    // a half-destroyed controller.
    eventSource_->onArrive = nullptr;
    eventSource_->onLeave = nullptr;
}

void LocationLayoutController::setEnabled(bool enabled) {
    if (enabled == isEnabled_) return;
    isEnabled_ = enabled;
    settings::locationLayoutsEnabled.write(defaults_, enabled);
    emit isEnabledChanged();
    if (!enabled) {
        eventSource_->stopMonitoring();
        return;
    }
    // Only the geofence source has a quarantine, hence the cast; other sources skip this step. It
    // is lifted before monitoring starts again below.
    if (auto* geofences = dynamic_cast<GeofencePlaceEventSource*>(eventSource_.get())) geofences->liftQuarantine();
    requestAuthorizationIfNeeded();
    restartMonitoring();
}

// The pointer leads into places_, so adding or erasing a place makes it invalid. An unknown id
// gives null, which callers must check.
SavedPlace* LocationLayoutController::findPlace(const support::Uuid& placeID) {
    auto found = std::find_if(places_.begin(), places_.end(), [&](const SavedPlace& p) { return p.id == placeID; });
    return found == places_.end() ? nullptr : &*found;
}

void LocationLayoutController::linkLayout(const std::optional<support::Uuid>& layoutID, const support::Uuid& placeID) {
    SavedPlace* place = findPlace(placeID);
    if (!place) return;
    place->linkedLayoutID = layoutID;
    emit placesChanged();
    persistPlaces();
    restartMonitoring();
}

void LocationLayoutController::setAutoDefault(const std::optional<support::Uuid>& layoutID,
                                              const support::Uuid& placeID) {
    SavedPlace* place = findPlace(placeID);
    // Monitoring is not restarted here: handleArrival looks the place up in places_ and so finds
    // the new default at the next arrival.
    if (!place || place->autoDefaultLayoutID == layoutID) return;
    place->autoDefaultLayoutID = layoutID;
    emit placesChanged();
    persistPlaces();
}

void LocationLayoutController::clearLinks(const support::Uuid& layoutID) {
    // One layout can be linked to several places and in both roles, so all of them are cleared
    // first and then announced and saved once.
    bool changed = false;
    for (SavedPlace& place : places_) {
        if (place.linkedLayoutID == layoutID) {
            place.linkedLayoutID.reset();
            changed = true;
        }
        if (place.autoDefaultLayoutID == layoutID) {
            place.autoDefaultLayoutID.reset();
            changed = true;
        }
    }
    if (!changed) return;
    emit placesChanged();
    persistPlaces();
    restartMonitoring();
}

void LocationLayoutController::handleArrival(const support::Uuid& placeID) {
    // An event that still arrives after the feature was switched off is ignored.
    if (!isEnabled_) return;
    const SavedPlace* place = findPlace(placeID);
    if (!place) return;
    setCurrentPlaceID(placeID);
    // A layout the place is linked to wins over its automatic default, which only fills in when
    // there is no link.
    const std::optional<support::Uuid> layoutID =
        place->linkedLayoutID ? place->linkedLayoutID : place->autoDefaultLayoutID;
    // A repeated arrival does not apply the same layout again, so a layout chosen by hand in the
    // meantime stays. Going straight from one place to another with the same layout also changes
    // nothing; leaving the current place resets this.
    if (!layoutID || layoutID == lastAutoAppliedLayoutID_) return;
    lastAutoAppliedLayoutID_ = layoutID;
    if (onApplyLayout) onApplyLayout(*layoutID);
}

void LocationLayoutController::handleLeave(const support::Uuid& placeID) {
    // Arrival at a new place may be reported before departure from the old one. The late departure
    // then names a place that is no longer current and must not clear the new one.
    if (currentPlaceID_ != placeID) return;
    setCurrentPlaceID(std::nullopt);
    lastAutoAppliedLayoutID_.reset();
}

void LocationLayoutController::addPlace(const std::string& name, double latitude, double longitude) {
    // A name of nothing but white space is dropped, which also covers a capture started with a
    // blank name.
    const std::string cleanName = trimmed(name);
    if (cleanName.empty()) return;
    upsertPlace(cleanName, latitude, longitude);
}

void LocationLayoutController::upsertPlace(const std::string& name, double latitude, double longitude) {
    if (!SavedPlace::isValidCoordinate(latitude, longitude)) return;
    // Names are compared exactly. A place that already has the name is only moved and keeps its id
    // and its layout links.
    auto existing = std::find_if(places_.begin(), places_.end(), [&](const SavedPlace& p) { return p.name == name; });
    if (existing != places_.end()) {
        existing->latitude = latitude;
        existing->longitude = longitude;
    } else {
        SavedPlace place;
        place.id = support::Uuid::random();
        place.name = name;
        place.latitude = latitude;
        place.longitude = longitude;
        places_.push_back(std::move(place));
    }
    emit placesChanged();
    persistPlaces();
    restartMonitoring();
}

void LocationLayoutController::removePlace(const support::Uuid& placeID) {
    const SavedPlace* place = findPlace(placeID);
    if (!place) return;
    // Copied before the erase, because `place` points into the list and onPlaceRemoved still needs
    // the data afterwards.
    const SavedPlace removed = *place;
    std::erase_if(places_, [&](const SavedPlace& p) { return p.id == placeID; });
    if (currentPlaceID_ == placeID) {
        setCurrentPlaceID(std::nullopt);
        // The layout applied for this place no longer stands for where the user is.
        lastAutoAppliedLayoutID_.reset();
    }
    emit placesChanged();
    persistPlaces();
    restartMonitoring();
    // Called last, so the handler finds the list, the stored copy and the monitoring already
    // without the place.
    if (onPlaceRemoved) onPlaceRemoved(removed);
}

void LocationLayoutController::setCurrentPlaceID(std::optional<support::Uuid> placeID) {
    if (placeID == currentPlaceID_) return;
    currentPlaceID_ = placeID;
    emit currentPlaceIDChanged();
}

void LocationLayoutController::setAuthorization(AuthorizationState state) {
    if (state == authorization_) return;
    authorization_ = state;
    emit authorizationChanged();
}

void LocationLayoutController::setLastImportError(std::optional<QString> message) {
    if (message == lastImportError_) return;
    lastImportError_ = std::move(message);
    emit lastImportErrorChanged();
}

void LocationLayoutController::persistPlaces() {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    // One place that cannot be turned into JSON stops the whole write, so the stored list stays as
    // it was instead of losing that entry.
    try {
        for (const SavedPlace& place : places_) array.push_back(place.toJson());
    } catch (const support::JsonError&) {
        return;
    }
    storedPlaces_.write(array);
}

void LocationLayoutController::restartMonitoring() {
    // The check sits here so that callers need none: edits made while the feature is off only
    // change the list, and setEnabled later starts with the places as they then are.
    if (isEnabled_) eventSource_->startMonitoring(places_);
}

LocationLayoutController::AuthorizationState
LocationLayoutController::mapAuthorization(LocationPermission::Status status) {
    switch (status) {
        case LocationPermission::Status::notDetermined:
            return AuthorizationState::notAsked;
        case LocationPermission::Status::authorized:
            return AuthorizationState::granted;
        // A missing positioning service is shown like a refusal, as the controller has no separate
        // state for it.
        case LocationPermission::Status::denied:
        case LocationPermission::Status::unavailable:
            break;
    }
    return AuthorizationState::denied;
}

LocationPermission* LocationLayoutController::ensurePermission() {
    // The permission object is made on first use and then kept. The factory may be empty or return
    // nothing, so callers must handle null.
    if (permission_) return permission_.get();
    if (!services_.makePermission) return nullptr;
    permission_ = services_.makePermission();
    if (!permission_) return nullptr;
    // The change is queued, so it is never handled inside the permission object's own call, and it
    // is dropped if the controller is destroyed first.
    permission_->onChange = [this](LocationPermission::Status status) {
        QMetaObject::invokeMethod(
            this, [this, status] { handlePermissionChange(status); }, Qt::QueuedConnection);
    };
    setAuthorization(mapAuthorization(permission_->status()));
    return permission_.get();
}

void LocationLayoutController::handlePermissionChange(LocationPermission::Status status) {
    setAuthorization(mapAuthorization(status));
    // setEnabled starts monitoring right after asking, before the user has answered, so it is
    // started again once access is granted.
    if (authorization_ == AuthorizationState::granted) restartMonitoring();
}

void LocationLayoutController::requestAuthorizationIfNeeded() {
    if (!managesSystemAuthorization_) return;
    LocationPermission* permission = ensurePermission();
    if (!permission) return;
    // Only an undecided permission leads to a request; after an answer the state is just read
    // again.
    if (permission->status() == LocationPermission::Status::notDetermined) {
        permission->request();
    } else {
        refreshAuthorizationState();
    }
}

void LocationLayoutController::refreshAuthorizationState() {
    if (!managesSystemAuthorization_) return;
    if (LocationPermission* permission = ensurePermission()) setAuthorization(mapAuthorization(permission->status()));
}

void LocationLayoutController::captureCurrentPlace(const std::string& name, double timeoutSeconds) {
    // One capture runs at a time: a second call is ignored, along with its name and timeout.
    if (capture_) return;
    capture_ = std::make_unique<Capture>();
    capture_->name = name;
    emit isCapturingLocationChanged();
    requestAuthorizationIfNeeded();
    capture_->feed = services_.positions->start({
        .onStarted = {},
        .onFix =
            [this](const PositionFix& fix) {
                // A fix without a valid coordinate is passed over and the capture goes on until a
                // usable fix, the end of the feed or the timeout.
                if (fix.hasValidCoordinate()) finishCapture(fix);
            },
        .onEnded = [this] { finishCapture(std::nullopt); },
    });
    capture_->timer.setSingleShot(true);
    connect(&capture_->timer, &QTimer::timeout, this, [this] { finishCapture(std::nullopt); });
    capture_->timer.start(captureTimeoutMilliseconds(timeoutSeconds));
}

void LocationLayoutController::finishCapture(std::optional<PositionFix> fix) {
    // Fix, feed end and timeout all come here; the first one empties capture_, and later ones
    // return at once.
    if (!capture_) return;
    // The feed or timer that called us is released once the call has returned.
    std::shared_ptr<Capture> finished(std::move(capture_));
    finished->timer.stop();
    // The empty queued call holds the last reference, so the capture is freed on a later event
    // loop pass. A shared pointer is used because the lambda has to be copyable.
    QMetaObject::invokeMethod(
        this, [finished] {}, Qt::QueuedConnection);
    if (fix) addPlace(finished->name, fix->latitude, fix->longitude);
    emit isCapturingLocationChanged();
}

void LocationLayoutController::importMeCardPlaces() {
    // Clearing the old message first also means that the same failure is signalled again on a new
    // attempt, since setLastImportError skips equal values.
    setLastImportError(std::nullopt);
    QPointer<LocationLayoutController> self(this);
    services_.contacts->requestAccess([self](std::optional<ContactCardSource::Access> access) {
        if (!self) return;
        // No value means that asking failed, which is reported differently from a refusal by the
        // user.
        if (!access) return self->setLastImportError(tr("Couldn't read your contact card."));
        if (*access == ContactCardSource::Access::refused)
            return self->setLastImportError(tr("Contacts access was declined."));
        self->services_.contacts->readOwnCardAddresses([self](std::optional<std::vector<PostalAddress>> addresses) {
            if (self) self->importAddresses(std::move(addresses));
        });
    });
}

void LocationLayoutController::importAddresses(std::optional<std::vector<PostalAddress>> addresses) {
    if (!addresses) return setLastImportError(tr("Couldn't read your contact card."));
    // The list is shared so that it stays alive across the geocoder's callbacks without being
    // copied at each step.
    importFrom(std::make_shared<const std::vector<PostalAddress>>(std::move(*addresses)), 0, 0);
}

// Geocodes the home and work addresses from `index` on, one after another.
void LocationLayoutController::importFrom(AddressList addresses, std::size_t index, int importedCount) {
    // Skipping everything when there is no geocoder also ensures that the call below is reached
    // only with one set.
    while (index < addresses->size() &&
           ((*addresses)[index].label == PostalAddress::Label::other || !services_.geocoder)) {
        ++index;
    }
    if (index == addresses->size()) {
        // Reported only when nothing at all was imported: a found home address with a failed work
        // address ends without a message.
        if (importedCount == 0) setLastImportError(tr("No Home or Work address found on your contact card."));
        return;
    }
    const PostalAddress& address = (*addresses)[index];
    // The label becomes the place's name, and upsertPlace matches by name, so a second home
    // address moves the same "Home" place instead of adding another.
    const QString name = address.label == PostalAddress::Label::home ? tr("Home") : tr("Work");
    QPointer<LocationLayoutController> self(this);
    services_.geocoder->geocode(
        address, [self, addresses, index, importedCount,
                  name](std::optional<std::vector<AddressGeocoder::Placemark>> placemarks) mutable {
            if (!self) return;
            // A failed lookup ends the whole import, but places added by earlier steps stay.
            if (!placemarks) return self->setLastImportError(tr("Couldn't read your contact card."));
            // Only the first match is used. An empty result or one without a location skips this
            // address and leaves the count as it is.
            const auto& first = placemarks->empty() ? std::nullopt : placemarks->front().location;
            if (first && SavedPlace::isValidCoordinate(first->latitude, first->longitude)) {
                const GeoCoordinate& at = *first;
                self->upsertPlace(name.toStdString(), at.latitude, at.longitude);
                ++importedCount;
            }
            // The next lookup starts only from the answer to this one, so at most one is open per
            // import, and the index and count travel along as arguments.
            self->importFrom(std::move(addresses), index + 1, importedCount);
        });
}

}  // namespace sorvane
