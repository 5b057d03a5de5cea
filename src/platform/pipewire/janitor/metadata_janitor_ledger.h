// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The records the PipeWire layer sends its metadata janitor over a socket, and the janitor's
// ledger of them: which stream node's target.object holds which value that the layer set, and which
// tap sinks the layer made to outlive it. Each record is a run of NUL-terminated fields ("set",
// node, value; "forget", node; "tap", node, node name; "untap", node), so a value may hold any byte
// but NUL; the janitor never hands a value to a shell or parses it as a command.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sorvane {

class MetadataJanitorLedger {
public:
    // The longest field kept; a longer one spoils only its own record.
    static constexpr std::size_t kMaxFieldLength = 4096;

    static std::string setRecord(std::uint32_t node, const std::string& value);
    static std::string forgetRecord(std::uint32_t node);
    static std::string tapRecord(std::uint32_t node, const std::string& nodeName);
    static std::string untapRecord(std::uint32_t node);

    // Takes the next bytes from the socket; a record may arrive in any number of pieces.
    void feed(const char* bytes, std::size_t size);
    // node -> the value its target.object holds, as recorded.
    const std::map<std::uint32_t, std::string>& entries() const { return entries_; }
    // node -> node name of each tap sink the janitor destroys once the streams are handed back.
    const std::map<std::uint32_t, std::string>& taps() const { return taps_; }

private:
    void finishField();
    void applyRecord();

    std::map<std::uint32_t, std::string> entries_;
    std::map<std::uint32_t, std::string> taps_;
    std::vector<std::string> fields_;
    std::string field_;
    bool fieldTooLong_ = false;
};

}  // namespace sorvane
