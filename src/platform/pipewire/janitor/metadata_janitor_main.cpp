// SPDX-License-Identifier: GPL-3.0-or-later
// zephra-metadata-janitor: started by the desk's PipeWire layer with one end of a socket as its
// standard input. It keeps the ledger of the target.object entries the desk set in the "default"
// metadata; when the socket closes (the desk ended, however it ended) it deletes each entry that
// still holds the value the desk set, so no application stays held in a tap that is gone.
// It is connected and follows the metadata while the desk lives, so the deletions leave the moment
// the socket closes: the session manager, which sees the taps go at the same moment, then sends
// each application straight back to its own output rather than first to the default one. Once it
// follows the metadata, or knows it cannot, it sends the desk one byte over the socket: the server
// may drop metadata events for the clients already bound while another one binds, and the desk
// waits for this byte so that its own helper's bind costs it none.
#include <pipewire/extensions/metadata.h>
#include <pipewire/pipewire.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>

#include "platform/pipewire/janitor/metadata_janitor_ledger.h"

namespace {

using sorvane::MetadataJanitorLedger;

constexpr const char* kTargetKey = "target.object";
// A server that does not answer in this time is not waited for.
constexpr std::uint64_t kCleanupTimeoutSeconds = 5;

// Tells the desk, once, that this helper binds the metadata no more: it follows it, or cannot.
void reportSettled() {
    static bool reported = false;
    if (reported) return;
    reported = true;
    const char settled = 's';
    static_cast<void>(::send(STDIN_FILENO, &settled, 1, MSG_NOSIGNAL | MSG_DONTWAIT));
}

void readUntilClosed(MetadataJanitorLedger& ledger) {
    static char buffer[65536];  // a whole record per read: records are far shorter
    while (true) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got > 0) {
            ledger.feed(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            return;
        }
    }
}

// Binds the "default" metadata, learns its current target.object values, deletes the ones that
// still match the ledger, and quits once the server has taken the deletions (or at the timeout).
class Cleanup {
public:
    explicit Cleanup(const std::map<std::uint32_t, std::string>& entries) : entries_(entries) {}

    // Connects now, reads the socket into `ledger` until it closes and then deletes at once.
    // False when it could not (no server, a standard input that cannot be watched, the connection
    // lost meanwhile): the ledger is then read to its end, and run() connects afresh.
    bool watchThenRun(MetadataJanitorLedger& ledger) {
        ledger_ = &ledger;
        loop_ = pw_main_loop_new(nullptr);
        if (loop_ == nullptr) return false;
        input_ = pw_loop_add_io(pw_main_loop_get_loop(loop_), STDIN_FILENO, SPA_IO_IN | SPA_IO_HUP | SPA_IO_ERR, false,
                                &Cleanup::onInput, this);
        if (input_ == nullptr) {
            teardown();
            return false;
        }
        step_ = Step::listing;
        connect(false);
        teardown();
        return cleaned_;
    }

    void run() {
        loop_ = pw_main_loop_new(nullptr);
        if (loop_ == nullptr) return;
        connect(true);
        teardown();
    }

private:
    void connect(bool timed) {
        context_ = pw_context_new(pw_main_loop_get_loop(loop_), nullptr, 0);
        core_ = context_ != nullptr ? pw_context_connect(context_, nullptr, 0) : nullptr;
        if (core_ == nullptr) {
            lost_ = true;
            if (input_ == nullptr) return;
            reportSettled();
        } else {
            coreEvents_.version = PW_VERSION_CORE_EVENTS;
            coreEvents_.done = &Cleanup::onDone;
            coreEvents_.error = &Cleanup::onError;
            pw_core_add_listener(core_, &coreListener_, &coreEvents_, this);
            registry_ = pw_core_get_registry(core_, PW_VERSION_REGISTRY, 0);
            registryEvents_.version = PW_VERSION_REGISTRY_EVENTS;
            registryEvents_.global = &Cleanup::onGlobal;
            pw_registry_add_listener(registry_, &registryListener_, &registryEvents_, this);
            sync_ = pw_core_sync(core_, PW_ID_CORE, 0);
        }
        timer_ = pw_loop_add_timer(pw_main_loop_get_loop(loop_), &Cleanup::onTimeout, this);
        if (timed) armTimeout();
        pw_main_loop_run(loop_);
    }

    void armTimeout() {
        timespec timeout{static_cast<time_t>(kCleanupTimeoutSeconds), 0};
        pw_loop_update_timer(pw_main_loop_get_loop(loop_), timer_, &timeout, nullptr, false);
    }

    enum class Step {
        listing,
        reading,
        watching,
        deleting
    };

    static void onInput(void* data, int, std::uint32_t) {
        auto* self = static_cast<Cleanup*>(data);
        static char buffer[65536];  // a whole record per read: records are far shorter
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got > 0) {
            self->ledger_->feed(buffer, static_cast<std::size_t>(got));
            return;
        }
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
        self->socketClosed();
    }

    void socketClosed() {
        pw_loop_destroy_source(pw_main_loop_get_loop(loop_), input_);
        input_ = nullptr;
        if (ledger_->entries().empty()) {
            cleaned_ = true;
            pw_main_loop_quit(loop_);
            return;
        }
        if (lost_ || step_ != Step::watching) {
            // Not following the metadata (yet): run() starts over with a connection of its own.
            pw_main_loop_quit(loop_);
            return;
        }
        deleteMatchingEntries();
        cleaned_ = true;
        step_ = Step::deleting;
        sync_ = pw_core_sync(core_, PW_ID_CORE, 0);
        armTimeout();
    }

    static void onGlobal(void* data, std::uint32_t id, std::uint32_t, const char* type, std::uint32_t,
                         const spa_dict* props) {
        auto* self = static_cast<Cleanup*>(data);
        if (self->metadata_ != nullptr || std::strcmp(type, PW_TYPE_INTERFACE_Metadata) != 0) return;
        const char* name = props != nullptr ? spa_dict_lookup(props, PW_KEY_METADATA_NAME) : nullptr;
        if (name == nullptr || std::strcmp(name, "default") != 0) return;
        self->metadata_ = static_cast<pw_metadata*>(
            pw_registry_bind(self->registry_, id, PW_TYPE_INTERFACE_Metadata, PW_VERSION_METADATA, 0));
        if (self->metadata_ == nullptr) return;
        self->metadataEvents_.version = PW_VERSION_METADATA_EVENTS;
        self->metadataEvents_.property = &Cleanup::onProperty;
        pw_metadata_add_listener(self->metadata_, &self->metadataListener_, &self->metadataEvents_, self);
    }

    static int onProperty(void* data, std::uint32_t subject, const char* key, const char*, const char* value) {
        auto* self = static_cast<Cleanup*>(data);
        if (key == nullptr || value == nullptr) {
            if (key == nullptr || std::strcmp(key, kTargetKey) == 0) self->current_.erase(subject);
        } else if (std::strcmp(key, kTargetKey) == 0) {
            self->current_[subject] = value;
        }
        return 0;
    }

    static void onDone(void* data, std::uint32_t id, int seq) {
        auto* self = static_cast<Cleanup*>(data);
        if (id != PW_ID_CORE || seq != self->sync_) return;
        switch (self->step_) {
            case Step::listing:
                // The bind's initial property events arrive before the answer to this sync.
                self->step_ = Step::reading;
                self->sync_ = pw_core_sync(self->core_, PW_ID_CORE, 0);
                break;
            case Step::reading:
                if (self->input_ != nullptr) {
                    self->step_ = Step::watching;
                    reportSettled();
                    break;
                }
                self->deleteMatchingEntries();
                self->step_ = Step::deleting;
                self->sync_ = pw_core_sync(self->core_, PW_ID_CORE, 0);
                break;
            case Step::watching:
                break;
            case Step::deleting:
                pw_main_loop_quit(self->loop_);
                break;
        }
    }

    static void onError(void* data, std::uint32_t id, int, int, const char*) {
        auto* self = static_cast<Cleanup*>(data);
        if (id != PW_ID_CORE) return;
        // While the desk lives, a lost server only means connecting afresh at the end.
        self->lost_ = true;
        if (self->input_ != nullptr)
            reportSettled();
        else
            pw_main_loop_quit(self->loop_);
    }

    static void onTimeout(void* data, std::uint64_t) { pw_main_loop_quit(static_cast<Cleanup*>(data)->loop_); }

    void deleteMatchingEntries() {
        if (metadata_ == nullptr) return;
        for (const auto& [node, value] : entries_) {
            auto it = current_.find(node);
            if (it == current_.end() || it->second != value) continue;
            pw_metadata_set_property(metadata_, node, kTargetKey, nullptr, nullptr);
        }
    }

    void teardown() {
        if (metadata_ != nullptr) {
            spa_hook_remove(&metadataListener_);
            pw_proxy_destroy(reinterpret_cast<pw_proxy*>(metadata_));
        }
        if (registry_ != nullptr) {
            spa_hook_remove(&registryListener_);
            pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry_));
        }
        if (core_ != nullptr) {
            spa_hook_remove(&coreListener_);
            pw_core_disconnect(core_);
        }
        if (timer_ != nullptr) pw_loop_destroy_source(pw_main_loop_get_loop(loop_), timer_);
        if (input_ != nullptr) pw_loop_destroy_source(pw_main_loop_get_loop(loop_), input_);
        if (context_ != nullptr) pw_context_destroy(context_);
        if (loop_ != nullptr) pw_main_loop_destroy(loop_);
        metadata_ = nullptr;
        registry_ = nullptr;
        core_ = nullptr;
        timer_ = nullptr;
        input_ = nullptr;
        context_ = nullptr;
        loop_ = nullptr;
    }

    const std::map<std::uint32_t, std::string>& entries_;
    std::map<std::uint32_t, std::string> current_;
    Step step_ = Step::listing;
    int sync_ = 0;
    pw_main_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    pw_registry* registry_ = nullptr;
    pw_metadata* metadata_ = nullptr;
    spa_source* timer_ = nullptr;
    spa_source* input_ = nullptr;              // the socket, while the desk lives
    MetadataJanitorLedger* ledger_ = nullptr;  // fed from the socket
    bool lost_ = false;                        // the connection failed or was lost
    bool cleaned_ = false;
    spa_hook coreListener_{};
    spa_hook registryListener_{};
    spa_hook metadataListener_{};
    pw_core_events coreEvents_{};
    pw_registry_events registryEvents_{};
    pw_metadata_events metadataEvents_{};
};

}  // namespace

int main() {
    // Only the socket is ours to hold: descriptors the desk leaked to us would outlive it here.
    ::close_range(STDERR_FILENO + 1, ~0U, 0);
    pw_init(nullptr, nullptr);
    MetadataJanitorLedger ledger;
    if (!Cleanup(ledger.entries()).watchThenRun(ledger)) {
        reportSettled();
        readUntilClosed(ledger);
        if (!ledger.entries().empty()) Cleanup(ledger.entries()).run();
    }
    pw_deinit();
    return 0;
}
