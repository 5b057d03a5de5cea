// SPDX-License-Identifier: GPL-3.0-or-later
#include "pipewire_tools/session_tools.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// Tests drive and measure a live PipeWire session here by running its command-line tools as child
// processes and parsing what they print. runCommand runs a tool to its end on top of ChildProcess,
// and the node, link and metadata helpers read its text; no answer is kept between calls, so each
// query sees the session as it is then. Waits go through waitUntil, which polls. Levels come from
// recording a sink into a raw file in the caller's folder, reading it back and measuring the end
// of it.
extern char** environ;

namespace sorvane::testing_tools {

// Calls `done` at least once, even with a zero timeout. The timeout bounds when a further round
// may start, not how long `done` itself takes, so a slow `done` can overrun it.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        // One more look after the deadline, so a condition that came true during the last sleep
        // still counts.
        if (std::chrono::steady_clock::now() >= deadline) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

int roundsFromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    const int count = text != nullptr ? std::atoi(text) : 0;
    // An unset variable, text that is no number, zero and a negative number all end up as the
    // fallback.
    return count > 0 ? count : fallback;
}

AudioObjectId processWithPid(AudioHardware& hardware, pid_t pid) {
    // A list that cannot be read counts as an empty one, and a process whose pid cannot be read is
    // passed over, so a caller that polls simply tries again.
    for (AudioObjectId id : hardware.processObjectList().value.value_or(std::vector<AudioObjectId>{})) {
        auto processPid = hardware.processPID(id);
        if (processPid.ok() && *processPid.value == pid) return id;
    }
    return 0;
}

AudioObjectId waitForProcess(AudioHardware& hardware, pid_t pid, std::chrono::milliseconds timeout) {
    AudioObjectId found = 0;
    // The assignment inside the condition keeps the id of the last poll, which is 0 if the wait
    // ran out.
    waitUntil([&] { return (found = processWithPid(hardware, pid)) != 0; }, timeout);
    return found;
}

// `argv` must hold at least the program, which is looked up in PATH. Standard error stays the
// test's own. A failure to start does not throw: it leaves pid_ at -1, which started() and the
// other methods check.
ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& stdinPath,
                           const std::string& stdoutPath, bool captureStdout) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, stdinPath.empty() ? "/dev/null" : stdinPath.c_str(), O_RDONLY, 0);
    int pipeFds[2] = {-1, -1};
    // Both ends are close-on-exec, so neither leaks into this child or a later one; the duplicate
    // made as descriptor 1 loses that flag and is all the child keeps. With capture on, stdoutPath
    // is used only if the pipe cannot be made.
    if (captureStdout && pipe2(pipeFds, O_CLOEXEC) == 0) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        stdoutPipe_ = pipeFds[0];
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.empty() ? "/dev/null" : stdoutPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    std::vector<char*> args;
    // The pointers borrow the strings of `argv`, which outlive the spawn call; the list has to end
    // with a null pointer.
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // A failed spawn leaves the pid unspecified, hence the explicit -1.
    if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its copy of the write end, or readLine would never see the end of
    // the output once the child is gone.
    if (pipeFds[1] >= 0) close(pipeFds[1]);
}

ChildProcess::~ChildProcess() {
    // stop also reaps the child, so no zombie is left behind; a child already reaped is not
    // signalled.
    if (pid_ > 0 && !exitStatus_) stop(SIGKILL);
    if (stdoutPipe_ >= 0) close(stdoutPipe_);
}

// Returns the raw wait status, to be read with WIFEXITED and WEXITSTATUS: an exit code of 3
// arrives as 768. Nothing is returned both for a child that never started and for one still
// running at the timeout.
std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) return std::nullopt;
    waitUntil(
        [this] {
            // A child can be reaped only once, so the status is kept and later calls answer from
            // it.
            if (exitStatus_) return true;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) exitStatus_ = status;
            return exitStatus_.has_value();
        },
        timeout);
    return exitStatus_;
}

std::optional<int> ChildProcess::stop(int signal, std::chrono::milliseconds timeout) {
    if (pid_ <= 0) return std::nullopt;
    // Once the child is reaped its pid may belong to another process, so the signal is sent only
    // before that. A child that has ended but is not yet reaped still holds its pid.
    if (!exitStatus_) kill(pid_, signal);
    return waitForExit(timeout);
}

// Bytes read past a newline wait in pending_ for the next call: after "ready\nfa" this returns
// "ready" and keeps "fa". The deadline covers the whole call, however many reads the line takes.
// Text that ends without a newline is not returned.
std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
    if (stdoutPipe_ < 0) return std::nullopt;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        auto newline = pending_.find('\n');
        if (newline != std::string::npos) {
            std::string line = pending_.substr(0, newline);
            pending_.erase(0, newline + 1);
            return line;
        }
        // Once the time is up the pipe is still looked at once: what the child has written is read.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd descriptor{stdoutPipe_, POLLIN, 0};
        // The time left is clamped to 0 because a negative timeout would make poll wait forever.
        if (poll(&descriptor, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0) <= 0) return std::nullopt;
        char buffer[256];
        ssize_t count = read(stdoutPipe_, buffer, sizeof(buffer));
        // A count of 0 is the end of the output: the child has closed its side.
        if (count <= 0) return std::nullopt;
        pending_.append(buffer, static_cast<std::size_t>(count));
    }
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zephra-test.XXXXXX").string();
    // mkdtemp replaces the X's in place and creates the folder for this user only. On failure
    // path_ stays empty, and the destructor then removes nothing.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

// Output goes to a file rather than a pipe, so a command that prints a lot cannot block on a full
// pipe while this only waits for its exit. A command that succeeds without printing gives an empty
// string, which differs from the nothing of a failure or timeout.
std::optional<std::string> runCommand(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) {
    TemporaryFolder folder;
    std::string output = folder.path() + "/out";
    // Declared after the folder and so destroyed before it: a command that timed out is killed
    // before its output file is removed.
    ChildProcess child(argv, {}, output);
    auto status = child.waitForExit(timeout);
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return std::nullopt;
    std::ifstream in(output);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

namespace {

// The session's objects by id, read with pw-dump. When objects change while it reads, pw-dump prints a
// further list with their newer state after the first; each object is taken from the last list naming it.
std::map<std::uint32_t, nlohmann::json> sessionObjects() {
    std::map<std::uint32_t, nlohmann::json> objects;
    const auto dump = runCommand({"pw-dump"});
    if (!dump) return objects;
    std::istringstream lists(*dump);
    nlohmann::json list;
    try {
        // Each >> parses one JSON value and leaves the stream right behind it, so the lists come
        // one per turn. Skipping white space first keeps a final newline from being parsed as one
        // more list, which would throw.
        while (lists >> std::ws && lists.peek() != EOF) {
            lists >> list;
            for (auto& object : list) {
                // The id is read before the object is moved from.
                const auto id = object.value("id", 0u);
                objects[id] = std::move(object);
            }
        }
    } catch (const nlohmann::json::exception&) {
        // A dump cut short keeps the lists read before it.
    }
    return objects;
}

}  // namespace

// Nodes come in ascending order of id, as the map holds them. If pw-dump fails the result is
// empty, just as when no node matches.
std::vector<SessionNode> sessionNodesNamedFrom(const std::string& prefix) {
    std::vector<SessionNode> nodes;
    for (const auto& [id, object] : sessionObjects()) {
        // The defaults given to value() let an object without a type, info or props pass as empty
        // instead of throwing.
        if (object.value("type", "") != "PipeWire:Interface:Node") continue;
        auto props = object.value("info", nlohmann::json::object()).value("props", nlohmann::json::object());
        if (props.value("node.name", "").rfind(prefix, 0) != 0) continue;
        nodes.push_back(SessionNode{id, std::move(props)});
    }
    return nodes;
}

std::optional<SessionNode> sessionNodeNamed(const std::string& nodeName) {
    for (SessionNode& node : sessionNodesNamedFrom(nodeName)) {
        // The prefix search also finds longer names, such as "zephra.speakers.ab" for
        // "zephra.speakers.a", so the whole name is compared here. Of several nodes with the same
        // name, the one with the lowest id is returned.
        if (node.props.value("node.name", "") == nodeName) return std::move(node);
    }
    return std::nullopt;
}

std::string uniqueSuffix() {
    // The pid tells apart runs at the same time and the counter tells apart calls within one,
    // giving "4711.0", then "4711.1"; being atomic, it may be used from several threads.
    static std::atomic<int> counter{0};
    return std::to_string(getpid()) + "." + std::to_string(counter++);
}

namespace {

// Whether a listing of pw-cli's "ls Node" holds the node named `nodeName`.
bool listsNode(const std::string& listing, const std::string& nodeName) {
    // The closing quote is part of the search, so a node whose name merely starts with `nodeName`
    // does not match.
    return listing.find("node.name = \"" + nodeName + "\"") != std::string::npos;
}

bool nodeExists(const std::string& nodeName) {
    return listsNode(runCommand({"pw-cli", "ls", "Node"}).value_or(""), nodeName);
}

// Makes a stereo null sink that outlives pw-cli, with `extraProps` added; whether it was made.
bool createNullSink(const std::string& nodeName, const std::string& description, const std::string& extraProps) {
    // object.linger is what keeps the node after pw-cli disconnects. The name and description go
    // in unescaped, so neither may hold a double quote.
    std::string props = "{ factory.name = support.null-audio-sink node.name = \"" + nodeName +
                        "\" node.description = \"" + description +
                        "\" media.class = Audio/Sink object.linger = true audio.position = [ FL FR ] " + extraProps +
                        " }";
    // Success of pw-cli is not enough: the sink counts as made only if a listing taken afterwards
    // shows it.
    return runCommand({"pw-cli", "create-node", "adapter", props}) && nodeExists(nodeName);
}

// The properties that rank a sink as the session's choice of output and as a driver.
std::string priorities(int session, int driver) {
    return "priority.session = " + std::to_string(session) + " priority.driver = " + std::to_string(driver);
}

}  // namespace

NullSink::NullSink(const std::string& nodeName, const std::string& description, int driverPriority)
    : nodeName_(nodeName) {
    // A session priority of 10 ranks far below the speakers' 1000 and 2000, so a test's sink does
    // not become the default output by itself. The default driver priority of 1500 lies between
    // those two.
    created_ = createNullSink(nodeName, description, priorities(10, driverPriority));
}

bool createSpeakerSink(const std::string& nodeName, const std::string& description, int priority) {
    // monitor.channel-volumes makes the monitor follow the sink's volume, so a recording of the
    // sink shows a change of it.
    return createNullSink(nodeName, description, priorities(priority, priority) + " monitor.channel-volumes = true");
}

// Each step passes on npos once a search fails, so a single check at the end covers all of them.
// From value:'{"name":"zephra.speakers.a"}' it takes the text between the first two quotes after
// the colon, zephra.speakers.a.
std::string metadataNodeName(const std::string& line) {
    const auto key = line.find("\"name\"");
    const auto colon = key == std::string::npos ? key : line.find(':', key);
    const auto start = colon == std::string::npos ? colon : line.find('"', colon);
    const auto end = start == std::string::npos ? start : line.find('"', start + 1);
    return end == std::string::npos ? std::string() : line.substr(start + 1, end - start - 1);
}

namespace {

// The node name the "default" metadata's `key` of subject 0 holds, from a dump of pw-metadata
// ("" when the key is not there).
std::string defaultMetadataName(const std::string& dump, const std::string& key) {
    const auto entry = dump.find("id:0 key:'" + key + "'");
    if (entry == std::string::npos) return {};
    // Cut to the entry's own line, so that a value without a name does not pick one up from the
    // next entry. On a last line without a newline the length is too large and substr clamps it.
    return metadataNodeName(dump.substr(entry, dump.find('\n', entry) - entry));
}

}  // namespace

// The speakers come first, since the metadata written next refers to one of them by name.
// `restored` is both the report and the sign that something was changed.
void restoreSessionOutputs() {
    std::string restored;
    const std::string nodes = runCommand({"pw-cli", "ls", "Node"}).value_or("");
    for (const auto& speakers : kSessionSpeakers) {
        if (listsNode(nodes, speakers.nodeName)) continue;
        createSpeakerSink(speakers.nodeName, speakers.description, speakers.priority);
        restored += std::string(" ") + speakers.nodeName;
    }
    const std::string wanted = kSessionSpeakers[0].nodeName;
    const auto keys = {"default.configured.audio.sink", "default.audio.sink"};
    const std::string dump = runCommand({"pw-metadata", "-n", "default", "0"}).value_or("");
    for (const char* key : keys) {
        // A missing key reads as "", which differs from the wanted name, so it is written as well.
        const std::string held = defaultMetadataName(dump, key);
        if (held == wanted) continue;
        // No shell is involved, so the quotes of the JSON reach pw-metadata as they are.
        runCommand({"pw-metadata", "-n", "default", "0", key, "{\"name\":\"" + wanted + "\"}", "Spa:String:JSON"});
        restored += std::string(" ") + key + " (was \"" + held + "\")";
    }
    // A session found in order costs two listings and no wait.
    if (restored.empty()) return;
    // A value on its way is lost to a client that binds meanwhile, as the test's layer is about to:
    // the values are there once a fresh look shows them.
    waitUntil(
        [&] {
            const std::string now = runCommand({"pw-metadata", "-n", "default", "0"}).value_or("");
            return std::all_of(keys.begin(), keys.end(),
                               [&](const char* key) { return defaultMetadataName(now, key) == wanted; });
        },
        kHangBound);
    std::fprintf(stderr, "An earlier test left the session changed; put back:%s\n", restored.c_str());
}

NullSink::~NullSink() {
    destroy();
}

// May be called repeatedly: created_ is cleared whatever pw-cli answers, so the destructor does
// not ask a second time.
void NullSink::destroy() {
    if (!created_) return;
    runCommand({"pw-cli", "destroy", nodeName_});
    created_ = false;
}

namespace {

// Part of a frame is dropped. The WAV header and the samples both take their count from here, so
// they agree.
std::size_t framesIn(double seconds) {
    return static_cast<std::size_t>(seconds * 48000.0);
}

// Writes `header`, then `seconds` of 48 kHz stereo F32 frames whose both channels hold `sample`.
void writeFrames(const std::string& path, double seconds, const std::function<float(std::size_t)>& sample,
                 const std::string& header = {}) {
    std::ofstream out(path, std::ios::binary);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    const std::size_t frames = framesIn(seconds);
    std::vector<float> block;
    // A block is 4800 frames, 0.1 s; clear() keeps its memory, so it is filled again without
    // another allocation.
    block.reserve(2 * 4800);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        float value = sample(frame);
        block.push_back(value);
        block.push_back(value);
        if (block.size() == block.capacity()) {
            out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 4));
            block.clear();
        }
    }
    // Writes what did not fill a whole block, which may be nothing.
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 4));
}

std::function<float(std::size_t)> sine(float amplitude, double frequency) {
    // Captures by value, as the function outlives this call. The phase comes from the frame number
    // instead of a running sum, so errors do not build up. `amplitude` is the peak: 0.5 gives an
    // RMS of about 0.354.
    return [=](std::size_t frame) {
        return amplitude * static_cast<float>(std::sin(2.0 * M_PI * frequency * static_cast<double>(frame) / 48000.0));
    };
}

// The header of a WAV file of `frames` 48 kHz stereo 32-bit float frames.
std::string waveHeader(std::size_t frames) {
    // Bytes are taken by shifting, lowest first, as WAV wants them on whatever machine: 48000
    // becomes 80 BB 00 00 in hexadecimal.
    auto le32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // A frame is 8 bytes, so one second is 384000. The field has 32 bits, enough for about three
    // hours.
    const auto size = static_cast<std::uint32_t>(frames * 2 * sizeof(float));
    // 36 counts the header bytes after the size field: 4 for "WAVE", 24 for the format chunk and 8
    // for the head of the data chunk. Format 3 is IEEE float.
    return "RIFF" + le32(36 + size) + "WAVEfmt " + le32(16) + le16(3) + le16(2) + le32(48000) + le32(48000 * 8) +
           le16(8) + le16(32) + "data" + le32(size);
}

}  // namespace

void writeSineFile(const std::string& path, float amplitude, double frequency, double seconds) {
    writeFrames(path, seconds, sine(amplitude, frequency));
}

void writeSineWaveFile(const std::string& path, float amplitude, double frequency, double seconds) {
    writeFrames(path, seconds, sine(amplitude, frequency), waveHeader(framesIn(seconds)));
}

void writeClickFile(const std::string& path, double period, double seconds) {
    // The first click is at frame 0; with a period of 0.5 s the next are at 24000 and 48000.
    // `period` must be at least one frame long, since it is the divisor below.
    const auto periodFrames = static_cast<std::size_t>(period * 48000.0);
    writeFrames(path, seconds, [&](std::size_t frame) { return frame % periodFrames == 0 ? 1.0f : 0.0f; });
}

std::vector<float> readStereoSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // A recording may end in the middle of a sample or frame. Of 21 bytes, 5 floats are whole, and
    // the resize below leaves 4, two full frames. A file that cannot be opened gives no samples.
    std::vector<float> samples(bytes.size() / 4);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 4);
    samples.resize(samples.size() - samples.size() % 2);
    return samples;
}

// pw-link prints a port on a line of its own and below it one "|-> " line per link, so `port`
// remembers whose links are being read.
std::map<std::string, std::vector<std::string>> outputPortLinks(const std::string& portPrefix) {
    std::map<std::string, std::vector<std::string>> links;
    const std::string text = runCommand({"pw-link", "--output", "--links"}).value_or("");
    std::string port;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t arrow = line.find("|-> ");
        if (arrow == std::string::npos) {
            // A port outside the prefix clears `port`, so the links listed under it are skipped.
            port = line.rfind(portPrefix, 0) == 0 ? line : "";
            // Creates the entry even if no link follows, so an unlinked port shows up with an
            // empty list.
            if (!port.empty()) links[port];
        } else if (!port.empty()) {
            links[port].push_back(line.substr(arrow + 4));
        }
    }
    return links;
}

bool portsLinkedOnlyInto(const std::string& portPrefix, const std::vector<std::string>& targetPrefixes) {
    const auto links = outputPortLinks(portPrefix);
    // all_of holds for an empty map, so the absence of ports is ruled out first.
    return !links.empty() && std::all_of(links.begin(), links.end(), [&](const auto& entry) {
        const std::vector<std::string>& targets = entry.second;
        // As many links as prefixes, and exactly one link for each, leaves no room for another
        // target, provided no prefix is the start of another. The colon in "sink:" keeps "sink2:"
        // from matching.
        return targets.size() == targetPrefixes.size() &&
               std::all_of(targetPrefixes.begin(), targetPrefixes.end(), [&](const std::string& prefix) {
                   return std::count_if(targets.begin(), targets.end(),
                                        [&](const std::string& target) { return target.rfind(prefix, 0) == 0; }) == 1;
               });
    });
}

// May return more than `frames`, as the recorder runs on until it is stopped, or fewer if the 20 s
// ran out; callers measure from the end.
std::vector<float> recordSinkFrames(const std::string& sinkName, std::size_t frames, const std::string& folder) {
    std::string path = folder + "/record-" + uniqueSuffix() + ".raw";
    // In bytes: 48000 frames need 384000.
    const auto wanted = static_cast<std::uintmax_t>(frames * 2 * sizeof(float));
    {
        // At pw-cat's own latency (100 ms), above what the players ask: a recorder asking less would
        // lower the quantum of the group it records.
        ChildProcess recorder({"pw-cat", "--record", "--target", sinkName, "-P", "{ stream.capture.sink = true }",
                               "--format", "f32", "--rate", "48000", "--channels", "2", "-"},
                              {}, path);
        waitUntil(
            [&] {
                std::error_code error;
                std::uintmax_t size = std::filesystem::file_size(path, error);
                // On an error file_size returns the largest value, which would pass for enough, so
                // a file not there yet has to be ruled out by `error`.
                return !error && size >= wanted;
            },
            std::chrono::seconds(20));
        // An interrupt lets pw-cat finish by itself; stop waits for its exit, so the file is no
        // longer growing when it is read.
        recorder.stop(SIGINT);
    }
    return readStereoSamples(path);
}

// Both channels count towards the one mean.
double rms(const std::vector<float>& interleavedStereo, std::size_t frames) {
    std::size_t available = interleavedStereo.size() / 2;
    std::size_t count = std::min(frames, available);
    if (count == 0) return 0.0;
    double sum = 0.0;
    // Starts at the first of the last `count` frames: with 48000 recorded and 19200 asked for, at
    // index 57600.
    for (std::size_t i = (available - count) * 2; i < available * 2; ++i) {
        sum += static_cast<double>(interleavedStereo[i]) * interleavedStereo[i];
    }
    return std::sqrt(sum / static_cast<double>(count * 2));
}

namespace {

// The RMS of one sine of the left channel at `frequency` Hz over `count` frames from `first`, through a
// Hann window, so that the other tones on the output do not leak into it.
double windowedToneLevel(const std::vector<float>& interleavedStereo, double frequency, std::size_t first,
                         std::size_t count) {
    // The signal is multiplied by a cosine and a sine of the tone, and the two sums are combined,
    // so the result does not depend on the phase the tone happens to have.
    double in = 0.0;
    double quadrature = 0.0;
    double weights = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
        // A single frame would divide by zero, so it gets full weight.
        const double weight =
            count > 1 ? 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(k) / static_cast<double>(count - 1))
                      : 1.0;
        const std::size_t frame = first + k;
        const double phase = 2.0 * M_PI * frequency * static_cast<double>(frame) / 48000.0;
        in += weight * interleavedStereo[2 * frame] * std::cos(phase);
        quadrature += weight * interleavedStereo[2 * frame] * std::sin(phase);
        // For 1920 frames the weights add up to 959.5. A tone of amplitude 0.5 gives a combined
        // sum near 240, and sqrt(2) * 240 / 959.5 is its RMS, about 0.354.
        weights += weight;
    }
    // The tone's amplitude is 2|X| over the window's weight; its RMS that over sqrt(2).
    return weights > 0.0 ? std::sqrt(2.0) * std::hypot(in, quadrature) / weights : 0.0;
}

}  // namespace

double toneLevel(const std::vector<float>& interleavedStereo, double frequency, std::size_t frames) {
    // 40 ms windows, half overlapping: each long enough to tell tones 110 Hz apart, short enough that a
    // cycle a loaded player misses spoils only the windows it falls in.
    constexpr std::size_t kWindow = 1920;
    std::size_t available = interleavedStereo.size() / 2;
    std::size_t count = std::min(frames, available);
    if (count == 0) return 0.0;
    const std::size_t start = available - count;
    // Too short for several windows, so the whole span is taken as one.
    if (count <= kWindow) return windowedToneLevel(interleavedStereo, frequency, start, count);
    std::vector<double> levels;
    // Windows start 960 frames apart, so 19200 frames give 19 of them. A brief gap touches two or
    // three, too few to move the median.
    for (std::size_t first = start; first + kWindow <= available; first += kWindow / 2) {
        levels.push_back(windowedToneLevel(interleavedStereo, frequency, first, kWindow));
    }
    const auto middle = levels.begin() + static_cast<std::ptrdiff_t>(levels.size() / 2);
    // Puts the median in its place without sorting the rest; with an even number of windows it is
    // the upper of the middle two.
    std::nth_element(levels.begin(), middle, levels.end());
    return *middle;
}

namespace {

// Makes a fresh one-second recording per round and returns the last level even if it never
// settled, so a failing test can show it. Every round leaves its file in `folder`, which the
// caller owns.
double settlingAt(const std::function<double(const std::vector<float>&)>& level, const std::string& sinkName,
                  double expected, double tolerance, const std::string& folder) {
    double last = 0;
    waitUntil(
        [&] {
            last = level(recordSinkFrames(sinkName, 48000, folder));
            return std::abs(last - expected) <= tolerance;
        },
        std::chrono::seconds(30));
    return last;
}

}  // namespace

double levelSettlingAt(const std::string& sinkName, double expected, double tolerance, const std::string& folder) {
    // Only the last 19200 of the 48000 or more frames count, so a gap while the recorder starts
    // does not pull the level down.
    return settlingAt([](const std::vector<float>& samples) { return rms(samples, 19200); }, sinkName, expected,
                      tolerance, folder);
}

double toneLevelSettlingAt(const std::string& sinkName, double frequency, double expected, double tolerance,
                           const std::string& folder) {
    // Unlike levelSettlingAt this looks at the left channel alone, and other tones playing on the
    // sink barely affect it.
    return settlingAt([frequency](const std::vector<float>& samples) { return toneLevel(samples, frequency, 19200); },
                      sinkName, expected, tolerance, folder);
}

}  // namespace sorvane::testing_tools
