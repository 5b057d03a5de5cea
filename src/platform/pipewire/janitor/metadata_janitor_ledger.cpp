// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pipewire/janitor/metadata_janitor_ledger.h"

#include <charconv>
#include <optional>

namespace sorvane {

namespace {

constexpr const char* kSetVerb = "set";
constexpr const char* kForgetVerb = "forget";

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
    const std::string& verb = fields_.front();
    const std::size_t length = verb == kSetVerb ? 3 : verb == kForgetVerb ? 2 : 1;
    if (fields_.size() == length) applyRecord();
}

void MetadataJanitorLedger::applyRecord() {
    std::vector<std::string> record;
    record.swap(fields_);
    std::optional<std::uint32_t> node = record.size() > 1 ? nodeOf(record[1]) : std::nullopt;
    if (!node) return;
    if (record[0] == kForgetVerb) {
        entries_.erase(*node);
    } else if (!record[2].empty()) {
        entries_[*node] = record[2];
    }
}

}  // namespace sorvane
