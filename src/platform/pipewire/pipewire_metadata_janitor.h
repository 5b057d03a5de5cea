// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Takes back the streams' target.object entries that this process set in the "default" metadata
// when the process dies without doing it (a crash, SIGKILL): the metadata outlives its writer, and
// a stale entry would keep each application off the output it chose. A helper executable
// (zephra-metadata-janitor) holds the other end of a socket; when the socket closes it deletes
// every entry it was told about that still holds the value set here, waits until the session
// manager has linked the applications back, destroys the tap sinks it was told about, then ends.
#include <chrono>
#include <cstdint>
#include <string>

#include <sys/types.h>

namespace sorvane {

class PipeWireMetadataJanitor {
public:
    // Starts the helper; without one (not installed, not built) the calls below do nothing.
    PipeWireMetadataJanitor();
    // Closes the socket; the helper deletes only what was not forgotten before.
    ~PipeWireMetadataJanitor();
    PipeWireMetadataJanitor(const PipeWireMetadataJanitor&) = delete;
    PipeWireMetadataJanitor& operator=(const PipeWireMetadataJanitor&) = delete;

    // The stream node's target.object now holds `value` (any text without NUL). Never blocks.
    void remember(std::uint32_t node, const std::string& value);
    // The entry was deleted here (or the node is gone): nothing to take back. Never blocks.
    void forget(std::uint32_t node);
    // A tap sink made to outlive this process (object.linger), named `nodeName`: the helper
    // destroys it once the applications in it are back on their outputs. Never blocks.
    void rememberTap(std::uint32_t node, const std::string& nodeName);
    // The tap sink is destroyed here. Never blocks.
    void forgetTap(std::uint32_t node);
    // A helper runs and hears us: only then may our objects outlive this process.
    bool isRunning() const { return socket_ >= 0; }
    // Waits (bounded) until the helper follows the metadata or knows it cannot: its bind may make
    // the server drop metadata events this process is sent meanwhile. Once only; without a helper
    // it returns at once.
    void awaitSettled(std::chrono::milliseconds timeout);

private:
    void send(const std::string& record);

    int socket_ = -1;
    pid_t helper_ = -1;
    bool settled_ = false;  // awaitSettled has looked
};

}  // namespace sorvane
