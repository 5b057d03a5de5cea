// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers for tests against a real PipeWire session: child processes (pw-cat, pw-cli), private
// null sinks, recordings of a sink's monitor, and bounded waits.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include <nlohmann/json.hpp>

#include "platform/audio_hardware.h"

namespace sorvane::testing_tools {

// The bound of the tests' waits for the session: what only a hang exceeds, however loaded the
// machine. A wait ends as soon as what it waits for holds, so the bound costs a passing test nothing.
constexpr std::chrono::milliseconds kHangBound{30000};

// Repeats `done` every 20 ms until it holds or `timeout` passed; returns its last answer.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

// How many rounds a probe runs: the positive number in environment variable `name`, else `fallback`.
// Probes raise it by hand; the suite runs the fallback.
int roundsFromEnvironment(const char* name, int fallback);

// The process object the layer lists with this pid, or 0.
AudioObjectId processWithPid(AudioHardware& hardware, pid_t pid);
// The same once the layer lists it, waited for up to `timeout` (0 when it never does).
AudioObjectId waitForProcess(AudioHardware& hardware, pid_t pid, std::chrono::milliseconds timeout = kHangBound);

// A child process run from an argument vector (no shell); killed and reaped on destruction.
class ChildProcess {
public:
    // stdinPath: file for standard input (else /dev/null); stdoutPath likewise (else /dev/null),
    // or captureStdout to read the child's output through readLine.
    ChildProcess(const std::vector<std::string>& argv, const std::string& stdinPath = {},
                 const std::string& stdoutPath = {}, bool captureStdout = false);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool started() const { return pid_ > 0; }
    // Sends a signal and waits (bounded) for the exit; returns the exit status when it ended.
    std::optional<int> stop(int signal, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Waits (bounded) for the child to exit by itself.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    // One line of the captured standard output, when it arrives within the timeout (with none, a line
    // already written).
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);

private:
    pid_t pid_ = -1;
    int stdoutPipe_ = -1;
    std::string pending_;
    std::optional<int> exitStatus_;
};

// Runs a command to completion (bounded) and returns its standard output, or nothing on failure.
std::optional<std::string> runCommand(const std::vector<std::string>& argv,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(10));

// A node of the session as pw-dump reads it now: its id and properties.
struct SessionNode {
    std::uint32_t id = 0;
    nlohmann::json props;
};
std::optional<SessionNode> sessionNodeNamed(const std::string& nodeName);
// Every node whose name starts with `prefix`.
std::vector<SessionNode> sessionNodesNamedFrom(const std::string& prefix);

// A temporary folder removed with its contents on destruction.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A null sink made with pw-cli that outlives pw-cli; destroyed on destruction (or by destroy()).
class NullSink {
public:
    NullSink(const std::string& nodeName, const std::string& description, int driverPriority = 1500);
    ~NullSink();
    bool created() const { return created_; }
    const std::string& nodeName() const { return nodeName_; }
    void destroy();

private:
    std::string nodeName_;
    bool created_ = false;
};

// Makes a null sink like the session's speakers (session and driver priority `priority`) that
// outlives pw-cli and stays until destroyed by name; whether it was made.
bool createSpeakerSink(const std::string& nodeName, const std::string& description, int priority);

// The session's speakers as scripts/pipewire-session.sh makes them; the first is its default output.
struct SessionSpeakers {
    const char* nodeName;
    const char* description;
    int priority;
};
inline constexpr SessionSpeakers kSessionSpeakers[] = {{"zephra.speakers.a", "Speakers A", 2000},
                                                       {"zephra.speakers.b", "Speakers B", 1000}};

// Puts the session's outputs back as the session started: both speakers there, and the first the
// configured and the current default output. A test that failed halfway leaves none of its changes
// to the tests after it. What it puts back, it reports on standard error.
void restoreSessionOutputs();

// The node name an output choice ({"name": "…"}) in a line of pw-metadata's output holds, or "" when
// the line holds none.
std::string metadataNodeName(const std::string& line);

// A unique suffix for object names of one test run.
std::string uniqueSuffix();

// Writes `seconds` of a 48 kHz stereo F32 sine of the given amplitude and frequency.
void writeSineFile(const std::string& path, float amplitude, double frequency, double seconds);

// The same as a WAV file (32-bit float), for players that read files (pw-play, paplay).
void writeSineWaveFile(const std::string& path, float amplitude, double frequency, double seconds);

// Writes `seconds` of 48 kHz stereo F32 silence with one full-scale click every `period` seconds.
void writeClickFile(const std::string& path, double period, double seconds);

// The whole stereo frames of a raw F32 recording.
std::vector<float> readStereoSamples(const std::string& path);

// Records a sink's monitor (48 kHz stereo F32) until `frames` frames have arrived, however long a loaded machine takes
// to start the recorder (up to a bound only a stalled sink reaches); returns the samples.
std::vector<float> recordSinkFrames(const std::string& sinkName, std::size_t frames, const std::string& folder);

// Where each output port whose name starts with `portPrefix` ("pw-cat:output_") is linked to, as
// "node:port" texts, one per link, as pw-link lists them.
std::map<std::string, std::vector<std::string>> outputPortLinks(const std::string& portPrefix);

// Whether there are output ports whose name starts with `portPrefix` and each is linked exactly
// once to a port whose name starts with each of `targetPrefixes` ("sink:"), and to nothing else.
bool portsLinkedOnlyInto(const std::string& portPrefix, const std::vector<std::string>& targetPrefixes);

// Root mean square of the last `frames` stereo frames (or fewer when there are fewer).
double rms(const std::vector<float>& interleavedStereo, std::size_t frames);

// Records a sink's monitor a second of audio at a time (in `folder`) until the level of the last
// 0.4 s of a recording is within `tolerance` of `expected`, for at most 30 s (a bound only a wrong
// level reaches, not a slow machine); returns the last level.
double levelSettlingAt(const std::string& sinkName, double expected, double tolerance, const std::string& folder);

// The RMS of one sine of the left channel, at `frequency` Hz, over the last `frames` stereo frames:
// the level of one application among several on a shared output, each playing its own tone. It is
// the median of short windows, the level the tone plays at: a player that misses a cycle on a loaded
// machine leaves a gap and jumps in phase, and one sum over the whole span would let a single jump
// cancel the tone. A silent, a halved or a doubled tone reads so in every window.
double toneLevel(const std::vector<float>& interleavedStereo, double frequency, std::size_t frames);
// levelSettlingAt for the level of one tone.
double toneLevelSettlingAt(const std::string& sinkName, double frequency, double expected, double tolerance,
                           const std::string& folder);

}  // namespace sorvane::testing_tools
