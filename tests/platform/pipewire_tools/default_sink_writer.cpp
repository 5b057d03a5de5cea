// SPDX-License-Identifier: GPL-3.0-or-later
#include "pipewire_tools/default_sink_writer.h"

#include <pipewire/extensions/metadata.h>
#include <pipewire/pipewire.h>

#include <cstring>
#include <thread>

namespace sorvane::testing_tools {

namespace {

// Writes a list of values to one key of the "default" metadata over a connection of its own, with
// the main loop driving every step. Registry announcements bind the metadata object, and each
// answer to the latest sync then either writes more values and syncs again or ends the loop. One
// Writer on the caller's stack carries the state between the callbacks, so the listeners are
// removed before it goes out of scope.
struct Writer {
    pw_main_loop* loop = nullptr;
    pw_core* core = nullptr;
    pw_registry* registry = nullptr;
    pw_metadata* metadata = nullptr;
    spa_hook registryListener{};
    spa_hook coreListener{};
    pw_registry_events registryEvents{};
    pw_core_events coreEvents{};
    const std::string* key = nullptr;
    const std::vector<std::string>* values = nullptr;
    std::chrono::milliseconds spacing{0};
    std::size_t next = 0;  // the first value not written yet
    int sync = 0;
    bool written = false;

    static void onGlobal(void* data, std::uint32_t id, std::uint32_t, const char* type, std::uint32_t,
                         const spa_dict* props) {
        auto* self = static_cast<Writer*>(data);
        // The first matching object is kept and later ones are ignored, so there is one proxy to
        // destroy at the end.
        if (self->metadata != nullptr || std::strcmp(type, PW_TYPE_INTERFACE_Metadata) != 0) return;
        const char* name = props != nullptr ? spa_dict_lookup(props, PW_KEY_METADATA_NAME) : nullptr;
        if (name == nullptr || std::strcmp(name, "default") != 0) return;
        self->metadata = static_cast<pw_metadata*>(
            pw_registry_bind(self->registry, id, PW_TYPE_INTERFACE_Metadata, PW_VERSION_METADATA, 0));
    }

    static void onDone(void* data, std::uint32_t id, int seq) {
        auto* self = static_cast<Writer*>(data);
        // Only the answer to the newest sync counts; any other would move on before the server had
        // reached the latest request.
        if (id != PW_ID_CORE || seq != self->sync) return;
        // Without metadata here, the initial announcements have passed without a "default" object;
        // with everything written, this answer is to the sync sent after the last value.
        if (self->metadata == nullptr || self->written) {
            pw_main_loop_quit(self->loop);
            return;
        }
        // Back to back, or one value per answer of the server with the pause between them.
        if (self->next > 0) std::this_thread::sleep_for(self->spacing);
        // With three values and no spacing, end is 3 and one pass writes them all; with a spacing
        // of 50 ms, end is 1, 2 and 3 over three successive answers.
        const std::size_t end = self->spacing.count() > 0 ? self->next + 1 : self->values->size();
        for (; self->next < end; ++self->next) {
            pw_metadata_set_property(self->metadata, 0, self->key->c_str(), "Spa:String:JSON",
                                     (*self->values)[self->next].c_str());
        }
        self->written = self->next == self->values->size();
        self->sync = pw_core_sync(self->core, PW_ID_CORE, 0);
    }

    static void onError(void* data, std::uint32_t id, int, int, const char*) {
        auto* self = static_cast<Writer*>(data);
        // An error on the core ends the loop, since the awaited answer may never come; errors on
        // other objects leave it running.
        if (id == PW_ID_CORE) pw_main_loop_quit(self->loop);
    }
};

}  // namespace

bool writeDefaultSinkInTurn(const std::vector<std::string>& nodeNames) {
    std::vector<std::string> values;
    for (const auto& name : nodeNames) values.push_back("{\"name\":\"" + name + "\"}");
    return writeDefaultMetadataInTurn("default.audio.sink", values);
}

bool writeDefaultMetadataInTurn(const std::string& key, const std::vector<std::string>& values,
                                std::chrono::milliseconds spacing) {
    pw_init(nullptr, nullptr);
    Writer writer;
    writer.key = &key;
    writer.values = &values;
    writer.spacing = spacing;
    writer.loop = pw_main_loop_new(nullptr);
    pw_context* context = pw_context_new(pw_main_loop_get_loop(writer.loop), nullptr, 0);
    writer.core = pw_context_connect(context, nullptr, 0);
    // A failed connection skips to the cleanup and returns false, because nothing has set written.
    if (writer.core != nullptr) {
        writer.coreEvents.version = PW_VERSION_CORE_EVENTS;
        writer.coreEvents.done = &Writer::onDone;
        writer.coreEvents.error = &Writer::onError;
        pw_core_add_listener(writer.core, &writer.coreListener, &writer.coreEvents, &writer);
        writer.registry = pw_core_get_registry(writer.core, PW_VERSION_REGISTRY, 0);
        writer.registryEvents.version = PW_VERSION_REGISTRY_EVENTS;
        writer.registryEvents.global = &Writer::onGlobal;
        pw_registry_add_listener(writer.registry, &writer.registryListener, &writer.registryEvents, &writer);
        // Sent after the registry request, so its answer follows the announcements of the objects
        // that already exist.
        writer.sync = pw_core_sync(writer.core, PW_ID_CORE, 0);
        pw_main_loop_run(writer.loop);
        // Proxies belong to the core's connection, so they go before the disconnect.
        if (writer.metadata != nullptr) pw_proxy_destroy(reinterpret_cast<pw_proxy*>(writer.metadata));
        spa_hook_remove(&writer.registryListener);
        pw_proxy_destroy(reinterpret_cast<pw_proxy*>(writer.registry));
        spa_hook_remove(&writer.coreListener);
        pw_core_disconnect(writer.core);
    }
    pw_context_destroy(context);
    pw_main_loop_destroy(writer.loop);
    return writer.written;
}

}  // namespace sorvane::testing_tools
