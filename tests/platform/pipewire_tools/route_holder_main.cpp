// Starts one route for the process with the given pid to the given device, prints "ready" and
// waits to be killed. Usage: sorvane_pipewire_route_holder <pid> <device node name> <gain>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "pipewire_tools/layer_route.h"
#include "pipewire_tools/session_tools.h"
#include "platform/pipewire/pipewire_audio_hardware.h"

int main(int argc, char** argv) {
    using namespace sorvane;
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <pid> <device node name> <gain>\n", argv[0]);
        return 2;
    }
    const int pid = std::atoi(argv[1]);
    PipeWireAudioHardware hardware;
    if (hardware.connectionStatus() != hardware_status::noError) {
        std::printf("no-pipewire\n");
        return 1;
    }
    AudioObjectId process = 0;
    testing_tools::waitUntil(
        [&] {
            auto list = hardware.processObjectList();
            for (AudioObjectId id : list.value.value_or(std::vector<AudioObjectId>{})) {
                auto processPid = hardware.processPID(id);
                if (processPid.ok() && *processPid.value == pid) process = id;
            }
            return process != 0;
        },
        std::chrono::seconds(5));
    auto device = hardware.translateUIDToDevice(argv[2]);
    if (process == 0 || !device.ok() || *device.value == 0) {
        std::printf("not-found\n");
        return 1;
    }
    testing_tools::LayerRoute route(hardware, process, "holder", *device.value, std::strtof(argv[3], nullptr));
    HardwareStatus status = route.start();
    std::printf(status == hardware_status::noError ? "ready\n" : "failed %d\n", status);
    std::fflush(stdout);
    if (status != hardware_status::noError) return 1;
    while (true) pause();
}
