// SPDX-License-Identifier: GPL-3.0-or-later
// Starts one route for each process with the given pids to the given device, prints "ready" and
// waits to be killed. Usage: sorvane_pipewire_route_holder [--frames N] <device node name> <gain> <pid>...
// where N is the IO buffer size the routes ask for (none by default).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "pipewire_tools/layer_route.h"
#include "pipewire_tools/session_tools.h"
#include "platform/pipewire/pipewire_audio_hardware.h"

int main(int argc, char** argv) {
    using namespace sorvane;
    std::uint32_t frames = 0;
    if (argc > 2 && std::string(argv[1]) == "--frames") {
        frames = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
        argv += 2;
        argc -= 2;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: sorvane_pipewire_route_holder [--frames N] <device node name> <gain> <pid>...\n");
        return 2;
    }
    PipeWireAudioHardware hardware;
    if (hardware.connectionStatus() != hardware_status::noError) {
        std::printf("no-pipewire\n");
        return 1;
    }
    auto device = hardware.translateUIDToDevice(argv[1]);
    if (!device.ok() || *device.value == 0) {
        std::printf("not-found\n");
        return 1;
    }
    std::vector<std::unique_ptr<testing_tools::LayerRoute>> routes;
    for (int arg = 3; arg < argc; ++arg) {
        const int pid = std::atoi(argv[arg]);
        const AudioObjectId process = testing_tools::waitForProcess(hardware, pid);
        if (process == 0) {
            std::printf("not-found\n");
            return 1;
        }
        routes.push_back(std::make_unique<testing_tools::LayerRoute>(hardware, process, "holder." + std::to_string(pid),
                                                                     *device.value, std::strtof(argv[2], nullptr)));
        HardwareStatus status = routes.back()->start(frames);
        if (status != hardware_status::noError) {
            std::printf("failed %d\n", status);
            return 1;
        }
    }
    std::printf("ready\n");
    std::fflush(stdout);
    while (true) pause();
}
