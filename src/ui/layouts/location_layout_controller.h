// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's saved places and switching desk layouts by place: links places to layouts, learns of
// arrivals and departures from its place event source and asks for the place's layout on arrival.
// It also tracks the location permission, captures the current place and imports Home and Work from
// the user's own contact card. Main thread only.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/layouts/place_event_source.h"
#include "core/models/saved_place.h"
#include "core/support/stored_record_list.h"
#include "core/support/user_defaults.h"
#include "ui/layouts/location_services.h"

class QTimer;

namespace sorvane {

class LocationLayoutController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(AuthorizationState authorization READ authorization NOTIFY authorizationChanged)
    Q_PROPERTY(bool isCapturingLocation READ isCapturingLocation NOTIFY isCapturingLocationChanged)
    Q_PROPERTY(QString lastImportError READ lastImportErrorText NOTIFY lastImportErrorChanged)

public:
    enum class AuthorizationState {
        notAsked,
        granted,
        denied
    };
    Q_ENUM(AuthorizationState)

    // Longest capture wait accepted; longer (or non-finite) timeouts are cut to it.
    static constexpr double longestCaptureTimeoutSeconds = 600.0;

    // Without an event source the controller makes the geofence source over services.positions. With
    // `managesSystemAuthorization` false it never asks for or reads the location permission.
    LocationLayoutController(support::UserDefaults& defaults, std::unique_ptr<PlaceEventSource> eventSource,
                             bool managesSystemAuthorization, LocationServices services = LocationServices::system(),
                             QObject* parent = nullptr);
    ~LocationLayoutController() override;

    // Set by the route store: apply the saved layout with this identifier.
    std::function<void(const support::Uuid& layoutID)> onApplyLayout;
    // Set by the route store: a place was removed (as it was before removal).
    std::function<void(const SavedPlace& place)> onPlaceRemoved;

    const std::vector<SavedPlace>& places() const { return places_; }
    std::optional<support::Uuid> currentPlaceID() const { return currentPlaceID_; }
    std::optional<support::Uuid> lastAutoAppliedLayoutID() const { return lastAutoAppliedLayoutID_; }
    bool isEnabled() const { return isEnabled_; }
    AuthorizationState authorization() const { return authorization_; }
    bool isCapturingLocation() const { return capture_ != nullptr; }
    std::optional<QString> lastImportError() const { return lastImportError_; }
    QString lastImportErrorText() const { return lastImportError_.value_or(QString()); }
    PlaceEventSource& eventSource() { return *eventSource_; }
    // The settings entry that keeps stored places that could not be read, and the names of those
    // places where readable; none and empty while every place was read.
    std::optional<std::string> unreadableBackupKey() const { return storedPlaces_.backupKey(); }
    const std::vector<std::string>& lostPlaceNames() const { return storedPlaces_.lostRecordNames(); }

    // Persists the switch and starts or stops monitoring when the value changes.
    void setEnabled(bool enabled);

    void linkLayout(const std::optional<support::Uuid>& layoutID, const support::Uuid& placeID);
    void setAutoDefault(const std::optional<support::Uuid>& layoutID, const support::Uuid& placeID);
    // Removes every link and automatic default naming a deleted layout.
    void clearLinks(const support::Uuid& layoutID);

    void handleArrival(const support::Uuid& placeID);
    void handleLeave(const support::Uuid& placeID);

    // Trims the name of white space and line breaks; an empty name adds nothing.
    void addPlace(const std::string& name, double latitude, double longitude);
    // Moves the place with exactly this name, or appends a new one (radius 150 m). A coordinate that is
    // not finite or off the globe changes nothing.
    void upsertPlace(const std::string& name, double latitude, double longitude);
    void removePlace(const support::Uuid& placeID);

    void requestAuthorizationIfNeeded();
    void refreshAuthorizationState();
    static AuthorizationState mapAuthorization(LocationPermission::Status status);

    // Takes one position fix within `timeoutSeconds` and adds it as a place under `name`. A second call
    // while one runs does nothing.
    void captureCurrentPlace(const std::string& name, double timeoutSeconds);
    // Adds or moves places "Home" and "Work" from the own contact card's addresses; failures end in
    // lastImportError().
    void importMeCardPlaces();

signals:
    void placesChanged();
    void isEnabledChanged();
    void authorizationChanged();
    void isCapturingLocationChanged();
    void lastImportErrorChanged();
    void currentPlaceIDChanged();

private:
    struct Capture;
    using AddressList = std::shared_ptr<const std::vector<PostalAddress>>;

    SavedPlace* findPlace(const support::Uuid& placeID);
    void setPlaces(std::vector<SavedPlace> places);
    void setCurrentPlaceID(std::optional<support::Uuid> placeID);
    void setAuthorization(AuthorizationState state);
    void setLastImportError(std::optional<QString> message);
    void persistPlaces();
    void restartMonitoring();
    LocationPermission* ensurePermission();
    void handlePermissionChange(LocationPermission::Status status);
    void finishCapture(std::optional<PositionFix> fix);
    void importAddresses(std::optional<std::vector<PostalAddress>> addresses);
    void importFrom(AddressList addresses, std::size_t index, int importedCount);

    support::UserDefaults& defaults_;
    LocationServices services_;
    std::unique_ptr<PlaceEventSource> eventSource_;
    const bool managesSystemAuthorization_;
    support::StoredRecordList storedPlaces_;
    std::vector<SavedPlace> places_;
    bool isEnabled_ = false;
    AuthorizationState authorization_ = AuthorizationState::notAsked;
    std::optional<QString> lastImportError_;
    std::optional<support::Uuid> currentPlaceID_;
    std::optional<support::Uuid> lastAutoAppliedLayoutID_;
    std::unique_ptr<LocationPermission> permission_;
    std::unique_ptr<Capture> capture_;
};

}  // namespace sorvane
