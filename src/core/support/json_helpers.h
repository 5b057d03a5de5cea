// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Readers and writers shared by the record decoders and encoders.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/support/date.h"
#include "core/support/json_error.h"
#include "core/support/raw_value.h"
#include "core/support/uuid.h"

namespace sorvane::support {

// Readers: `require*` fails with JsonError when the key is missing, null or of the wrong type;
// `optional*` gives no value for a missing or null key and fails on a wrong type;
// `lenient*` gives no value on any problem. An integer is accepted where a double is expected;
// a fraction is refused where an integer is expected; non-finite numbers are refused.
// Writers: `put*` refuse non-finite numbers with JsonError (never write null) and `putOptional*`
// write the key only when a value is present. Records write nlohmann::ordered_json so the key order
// is the order of writing.

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Value conversions; `what` names the value in the error text.
double asDouble(const Json& value, std::string_view what);
std::int64_t asInt64(const Json& value, std::string_view what);
// A non-negative integer.
std::uint64_t asUInt64(const Json& value, std::string_view what);
std::string asString(const Json& value, std::string_view what);
bool asBool(const Json& value, std::string_view what);
Date asDate(const Json& value, std::string_view what);
Uuid asUuid(const Json& value, std::string_view what);
std::vector<double> asDoubleArray(const Json& value, std::string_view what);

template <class E>
E asRawValue(const Json& value, std::string_view what) {
    auto parsed = fromRawValue<E>(asString(value, what));
    if (!parsed) throw JsonError(std::string(what) + ": not a known value");
    return *parsed;
}

// The object itself, or JsonError when `value` is not an object.
const Json& requireObject(const Json& value, std::string_view what);
// The value of a key that must be present and not null.
const Json& requireKey(const Json& object, std::string_view key);
// The value of a key when present and not null.
const Json* presentKey(const Json& object, std::string_view key);
// The array under a key that must be present.
const Json& requireArray(const Json& object, std::string_view key);

double requireDouble(const Json& object, std::string_view key);
std::int64_t requireInt64(const Json& object, std::string_view key);
std::string requireString(const Json& object, std::string_view key);
bool requireBool(const Json& object, std::string_view key);
Date requireDate(const Json& object, std::string_view key);
Uuid requireUuid(const Json& object, std::string_view key);
std::vector<double> requireDoubleArray(const Json& object, std::string_view key);

std::optional<double> optionalDouble(const Json& object, std::string_view key);
std::optional<std::string> optionalString(const Json& object, std::string_view key);
std::optional<std::uint64_t> optionalUInt64(const Json& object, std::string_view key);
std::optional<Date> optionalDate(const Json& object, std::string_view key);
std::optional<Uuid> optionalUuid(const Json& object, std::string_view key);

template <class E>
E requireRawValue(const Json& object, std::string_view key) {
    return asRawValue<E>(requireKey(object, key), key);
}
template <class E>
std::optional<E> optionalRawValue(const Json& object, std::string_view key) {
    const Json* value = presentKey(object, key);
    if (!value) return std::nullopt;
    return asRawValue<E>(*value, key);
}

// Runs `read` on the key's value; no value when the key is missing, null or `read` throws JsonError.
template <class Read>
auto lenient(const Json& object, std::string_view key, Read read) -> std::optional<decltype(read(object))> {
    const Json* value = object.is_object() ? presentKey(object, key) : nullptr;
    if (!value) return std::nullopt;
    try {
        return read(*value);
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

// Throws JsonError naming `what` when `value` is not finite.
double finiteForWriting(double value, std::string_view what);

void putDouble(OrderedJson& object, std::string_view key, double value);
void putDoubleArray(OrderedJson& object, std::string_view key, const std::vector<double>& values);
void putDate(OrderedJson& object, std::string_view key, Date date);
void putOptionalString(OrderedJson& object, std::string_view key, const std::optional<std::string>& value);
void putOptionalDate(OrderedJson& object, std::string_view key, const std::optional<Date>& value);
void putOptionalDouble(OrderedJson& object, std::string_view key, const std::optional<double>& value);
void putOptionalUuid(OrderedJson& object, std::string_view key, const std::optional<Uuid>& value);

// Throws std::invalid_argument naming `what` when `value` is not finite; for constructors and
// setters that take numbers from outside.
double requireFinite(double value, std::string_view what);

}  // namespace sorvane::support
