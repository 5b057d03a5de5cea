// SPDX-License-Identifier: GPL-3.0-or-later
// zephra-metadata-janitor: started by the desk's PipeWire layer with one end of a socket as its
// standard input. It keeps the ledger of the target.object entries the desk set in the "default"
// metadata and of the tap sinks the desk made to outlive it; when the socket closes (the desk
// ended, however it ended) it deletes each entry that still holds the value the desk set, so the
// session manager sends each application back to its own output. The taps, and the desk's links
// of the applications into them, stay until every application is linked there, so none is left
// without a link in between; then it destroys them (or once a few seconds have passed).
// It is connected and follows the metadata while the desk lives, so the deletions leave the moment
// the socket closes. Once it follows the metadata, or knows it cannot, it sends the desk one byte
// over the socket: the server may drop metadata events for the clients already bound while another
// one binds, and the desk waits for this byte so that its own helper's bind costs it none.
#include <pipewire/extensions/metadata.h>
#include <pipewire/pipewire.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/pipewire/janitor/metadata_janitor_ledger.h"

namespace {

using sorvane::MetadataJanitorLedger;

constexpr const char* kTargetKey = "target.object";
// A server that does not answer in this time is not waited for, nor a session manager that does
// not link an application back.
constexpr std::uint64_t kCleanupTimeoutSeconds = 5;

std::uint32_t idProperty(const spa_dict* props, const char* key) {
    const char* value = props != nullptr ? spa_dict_lookup(props, key) : nullptr;
    return value != nullptr ? static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10)) : SPA_ID_INVALID;
}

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
// still match the ledger, hands the applications back and destroys the desk's taps, and quits once
// the server has taken it all (or at the timeout).
class Cleanup {
public:
    explicit Cleanup(MetadataJanitorLedger& ledger) : ledger_(ledger) {}

    // Connects now, reads the socket into the ledger until it closes and then cleans up at once.
    // False when it could not (no server, a standard input that cannot be watched, the connection
    // lost meanwhile): the ledger is then read to its end, and run() connects afresh.
    bool watchThenRun() {
        loop_ = pw_main_loop_new(nullptr);
        if (loop_ == nullptr) return false;
        input_ = pw_loop_add_io(pw_main_loop_get_loop(loop_), STDIN_FILENO, SPA_IO_IN | SPA_IO_HUP | SPA_IO_ERR, false,
                                &Cleanup::onInput, this);
        if (input_ == nullptr) {
            teardown();
            return false;
        }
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
    enum class Step {
        listing,
        reading,
        watching,
        handingBack,  // entries deleted; the taps wait until the applications play elsewhere
        finishing
    };

    // A link of the graph; bound (to learn its state) when it may carry an application back.
    struct Link {
        Cleanup* cleanup = nullptr;
        std::uint32_t outputNode = SPA_ID_INVALID;
        std::uint32_t inputNode = SPA_ID_INVALID;
        pw_proxy* proxy = nullptr;
        spa_hook listener{};
        pw_link_events events{};
        bool active = false;
    };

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
            registryEvents_.global_remove = &Cleanup::onGlobalRemove;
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

    static void onInput(void* data, int, std::uint32_t) {
        auto* self = static_cast<Cleanup*>(data);
        static char buffer[65536];  // a whole record per read: records are far shorter
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got > 0) {
            self->ledger_.feed(buffer, static_cast<std::size_t>(got));
            return;
        }
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
        self->socketClosed();
    }

    void socketClosed() {
        pw_loop_destroy_source(pw_main_loop_get_loop(loop_), input_);
        input_ = nullptr;
        if (ledger_.entries().empty() && ledger_.taps().empty()) {
            cleaned_ = true;
            pw_main_loop_quit(loop_);
            return;
        }
        if (lost_ || step_ != Step::watching) {
            // Not following the metadata (yet): run() starts over with a connection of its own.
            pw_main_loop_quit(loop_);
            return;
        }
        armTimeout();
        handBack();
    }

    // Deletes our entries; with taps left, waits until the applications play elsewhere.
    void handBack() {
        deleteMatchingEntries();
        cleaned_ = true;
        if (ledger_.taps().empty()) {
            finish();
            return;
        }
        step_ = Step::handingBack;
        for (auto& [id, link] : links_) watchIfItCarriesBack(*link, id);
        finishOnceHandedBack();
    }

    // Destroys the taps left, and quits once the server has taken everything.
    void finish() {
        destroyTaps();
        step_ = Step::finishing;
        sync_ = pw_core_sync(core_, PW_ID_CORE, 0);
        armTimeout();
    }

    // A link from an application's stream to anything but a tap may carry it back: its state counts.
    void watchIfItCarriesBack(Link& link, std::uint32_t id) {
        if (link.proxy != nullptr || ledger_.entries().count(link.outputNode) == 0 ||
            ledger_.taps().count(link.inputNode) != 0) {
            return;
        }
        link.proxy =
            static_cast<pw_proxy*>(pw_registry_bind(registry_, id, PW_TYPE_INTERFACE_Link, PW_VERSION_LINK, 0));
        if (link.proxy == nullptr) return;
        link.events.version = PW_VERSION_LINK_EVENTS;
        link.events.info = &Cleanup::onLinkInfo;
        pw_proxy_add_object_listener(link.proxy, &link.listener, &link.events, &link);
    }

    static void onLinkInfo(void* data, const pw_link_info* info) {
        auto* link = static_cast<Link*>(data);
        link->active = info->state == PW_LINK_STATE_ACTIVE;
        link->cleanup->finishOnceHandedBack();
    }

    // Every stream we moved is gone or plays through an active link that does not end in a tap.
    bool handedBack() const {
        for (const auto& entry : ledger_.entries()) {
            const std::uint32_t node = entry.first;
            if (nodeNames_.count(node) == 0) continue;
            const bool linked = std::any_of(links_.begin(), links_.end(), [&](const auto& candidate) {
                const Link& link = *candidate.second;
                return link.active && link.outputNode == node && ledger_.taps().count(link.inputNode) == 0;
            });
            if (!linked) return false;
        }
        return true;
    }

    void finishOnceHandedBack() {
        if (step_ == Step::handingBack && handedBack()) finish();
    }

    static void onGlobal(void* data, std::uint32_t id, std::uint32_t, const char* type, std::uint32_t,
                         const spa_dict* props) {
        auto* self = static_cast<Cleanup*>(data);
        if (std::strcmp(type, PW_TYPE_INTERFACE_Node) == 0) {
            const char* name = props != nullptr ? spa_dict_lookup(props, PW_KEY_NODE_NAME) : nullptr;
            self->nodeNames_[id] = name != nullptr ? name : "";
        } else if (std::strcmp(type, PW_TYPE_INTERFACE_Link) == 0) {
            auto link = std::make_unique<Link>();
            link->cleanup = self;
            link->outputNode = idProperty(props, PW_KEY_LINK_OUTPUT_NODE);
            link->inputNode = idProperty(props, PW_KEY_LINK_INPUT_NODE);
            if (self->step_ == Step::handingBack) self->watchIfItCarriesBack(*link, id);
            self->links_[id] = std::move(link);
        } else if (std::strcmp(type, PW_TYPE_INTERFACE_Metadata) == 0) {
            self->bindDefaultMetadata(id, props);
        }
    }

    static void onGlobalRemove(void* data, std::uint32_t id) {
        auto* self = static_cast<Cleanup*>(data);
        self->nodeNames_.erase(id);
        auto link = self->links_.find(id);
        if (link != self->links_.end()) {
            self->forget(*link->second);
            self->links_.erase(link);
        }
        self->finishOnceHandedBack();
    }

    void bindDefaultMetadata(std::uint32_t id, const spa_dict* props) {
        const char* name = props != nullptr ? spa_dict_lookup(props, PW_KEY_METADATA_NAME) : nullptr;
        if (metadata_ != nullptr || name == nullptr || std::strcmp(name, "default") != 0) return;
        metadata_ = static_cast<pw_metadata*>(
            pw_registry_bind(registry_, id, PW_TYPE_INTERFACE_Metadata, PW_VERSION_METADATA, 0));
        if (metadata_ == nullptr) return;
        metadataEvents_.version = PW_VERSION_METADATA_EVENTS;
        metadataEvents_.property = &Cleanup::onProperty;
        pw_metadata_add_listener(metadata_, &metadataListener_, &metadataEvents_, this);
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
                } else {
                    self->handBack();
                }
                break;
            case Step::watching:
            case Step::handingBack:
                break;
            case Step::finishing:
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

    // An application the session manager does not link back in time keeps the taps no longer.
    static void onTimeout(void* data, std::uint64_t) {
        auto* self = static_cast<Cleanup*>(data);
        if (self->step_ == Step::handingBack)
            self->finish();
        else
            pw_main_loop_quit(self->loop_);
    }

    void deleteMatchingEntries() {
        if (metadata_ == nullptr) return;
        for (const auto& [node, value] : ledger_.entries()) {
            auto it = current_.find(node);
            if (it == current_.end() || it->second != value) continue;
            pw_metadata_set_property(metadata_, node, kTargetKey, nullptr, nullptr);
        }
    }

    // Only a node that still bears the name the desk gave it: an id may have been given anew.
    void destroyTaps() {
        for (const auto& [node, name] : ledger_.taps()) {
            auto it = nodeNames_.find(node);
            if (it != nodeNames_.end() && it->second == name) pw_registry_destroy(registry_, node);
        }
    }

    static void forget(Link& link) {
        if (link.proxy == nullptr) return;
        spa_hook_remove(&link.listener);
        pw_proxy_destroy(link.proxy);
        link.proxy = nullptr;
    }

    void teardown() {
        for (auto& [id, link] : links_) forget(*link);
        links_.clear();
        nodeNames_.clear();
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

    MetadataJanitorLedger& ledger_;                 // fed from the socket while the desk lives
    std::map<std::uint32_t, std::string> current_;  // node -> its target.object now
    std::map<std::uint32_t, std::string> nodeNames_;
    std::map<std::uint32_t, std::unique_ptr<Link>> links_;
    Step step_ = Step::listing;
    int sync_ = 0;
    pw_main_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    pw_registry* registry_ = nullptr;
    pw_metadata* metadata_ = nullptr;
    spa_source* timer_ = nullptr;
    spa_source* input_ = nullptr;  // the socket, while the desk lives
    bool lost_ = false;            // the connection failed or was lost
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
    if (!Cleanup(ledger).watchThenRun()) {
        reportSettled();
        readUntilClosed(ledger);
        if (!ledger.entries().empty() || !ledger.taps().empty()) Cleanup(ledger).run();
    }
    pw_deinit();
    return 0;
}
