// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pipewire/janitor/metadata_janitor_ledger.h"

#include <charconv>
#include <optional>

namespace sorvane {

namespace {

constexpr const char* kSetVerb = "set";
constexpr const char* kForgetVerb = "forget";
constexpr const char* kTapVerb = "tap";
constexpr const char* kUntapVerb = "untap";

// The fields of a record, its verb's included; 1 for an unknown verb, which is dropped alone.
std::size_t recordLength(const std::string& verb) {
    if (verb == kSetVerb || verb == kTapVerb) return 3;
    if (verb == kForgetVerb || verb == kUntapVerb) return 2;
    return 1;
}

std::string field(const std::string& text) {
    std::string result = text;
    result.push_back('\0');
    return result;
}

std::optional<std::uint32_t> nodeOf(const std::string& text) {
    std::uint32_t node = 0;
    const char* end = text.data() + text.size();
    auto [rest, error] = std::from_chars(text.data(), end, node);
    if (error != std::errc() || rest != end || text.empty()) return std::nullopt;
    return node;
}

}  // namespace

std::string MetadataJanitorLedger::setRecord(std::uint32_t node, const std::string& value) {
    return field(kSetVerb) + field(std::to_string(node)) + field(value);
}

std::string MetadataJanitorLedger::forgetRecord(std::uint32_t node) {
    return field(kForgetVerb) + field(std::to_string(node));
}

std::string MetadataJanitorLedger::tapRecord(std::uint32_t node, const std::string& nodeName) {
    return field(kTapVerb) + field(std::to_string(node)) + field(nodeName);
}

std::string MetadataJanitorLedger::untapRecord(std::uint32_t node) {
    return field(kUntapVerb) + field(std::to_string(node));
}

void MetadataJanitorLedger::feed(const char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] == '\0') {
            finishField();
        } else if (field_.size() < kMaxFieldLength) {
            field_.push_back(bytes[i]);
        } else {
            fieldTooLong_ = true;
        }
    }
}

void MetadataJanitorLedger::finishField() {
    // A cut field stands in the record as an empty one: the record is dropped, and the fields after
    // it still count, so the next record starts where the sender started it.
    fields_.push_back(fieldTooLong_ ? std::string() : field_);
    field_.clear();
    fieldTooLong_ = false;
    if (fields_.size() == recordLength(fields_.front())) applyRecord();
}

void MetadataJanitorLedger::applyRecord() {
    std::vector<std::string> record;
    record.swap(fields_);
    std::optional<std::uint32_t> node = record.size() > 1 ? nodeOf(record[1]) : std::nullopt;
    if (!node) return;
    const std::string& verb = record[0];
    if (verb == kForgetVerb) {
        entries_.erase(*node);
    } else if (verb == kUntapVerb) {
        taps_.erase(*node);
    } else if (!record[2].empty()) {
        (verb == kSetVerb ? entries_ : taps_)[*node] = record[2];
    }
}

}  // namespace sorvane
