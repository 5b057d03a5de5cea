// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The banner that tells the user when saved data could not be read or changes are not being kept:
// for the settings file, the song memory file and the analytics queue, what went wrong, whether
// changes made now are lost, and where the original of a damaged file was kept; and which routes,
// presets, layouts and places were left out because they could not be read.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

#include "core/support/stored_file_state.h"
#include "core/support/stored_record_losses.h"
#include "ui/store/route_store.h"

namespace sorvane {

class SongMemoryStore;
namespace support {
class UserDefaults;
}

using support::StoredFileState;
using support::StoredRecordLosses;

// What the settings file and the song memory file look like to the user.
StoredFileState storedFileStateOf(const support::UserDefaults& settings);
StoredFileState storedFileStateOf(const SongMemoryStore& songMemory);

class StorageBannerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sorvane::RouteStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool shouldShow READ shouldShow NOTIFY changed)
    // True while changes made now are not being kept (the banner then warns, and cannot be dismissed).
    Q_PROPERTY(bool changesLost READ changesLost NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QStringList details READ details NOTIFY changed)

public:
    // How often the stores are looked at again: a save can fail at any time.
    static constexpr int refreshIntervalMs = 2000;
    using Source = std::function<std::optional<StoredFileState>()>;
    using RecordSource = std::function<std::optional<StoredRecordLosses>()>;

    explicit StorageBannerModel(QObject* parent = nullptr);

    RouteStore* store() const { return store_; }
    // Watches the store's settings, its analytics queue and, once it has read them, its song memory.
    void setStore(RouteStore* store);
    // Watches the given states instead (tests and the screenshots); a source may answer none.
    void setSources(Source settings, Source songMemory, Source analyticsQueue);
    // Watches the given record losses instead (tests and the screenshots).
    void setRecordSource(RecordSource records);

    bool shouldShow() const { return !details_.isEmpty() && (changesLost_ || details_ != dismissed_); }
    bool changesLost() const { return changesLost_; }
    QString title() const;
    QStringList details() const { return details_; }

    // Looks at the stores again.
    Q_INVOKABLE void refresh();
    // Hides what is shown until something else goes wrong; a loss of changes is never hidden.
    Q_INVOKABLE void dismiss();

signals:
    void storeChanged();
    void changed();

private:
    QPointer<RouteStore> store_;
    Source settings_;
    Source songMemory_;
    Source analyticsQueue_;
    RecordSource records_;
    QTimer refreshTimer_;
    QStringList details_;
    QStringList dismissed_;
    bool changesLost_ = false;
};

}  // namespace sorvane
