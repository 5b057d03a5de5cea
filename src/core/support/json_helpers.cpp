// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/json_helpers.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace sorvane::support {
namespace {

// Checks and converts JSON values in layers. The as functions test one value's type and range; the
// require and optional functions look a key up through presentKey and pass the value on, using the
// key as the name in error messages. The put functions go the other way and refuse numbers JSON
// cannot hold. Failures throw JsonError through here, except in requireFinite, which serves
// callers outside JSON.
[[noreturn]] void fail(std::string_view what, std::string_view problem) {
    throw JsonError(std::string(what) + ": " + std::string(problem));
}

// 2^63, the first double past the signed 64-bit range.
constexpr double kInt64Limit = 9223372036854775808.0;

}  // namespace

double asDouble(const Json& value, std::string_view what) {
    if (!value.is_number()) fail(what, "expected a number");
    double number = value.get<double>();
    if (!std::isfinite(number)) fail(what, "number is not finite");
    return number;
}

std::int64_t asInt64(const Json& value, std::string_view what) {
    // is_number_integer is also true for unsigned values, so they are excluded here and get their
    // own range check below.
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        // Without this check a value such as 2^63 would turn negative in the cast.
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            fail(what, "integer out of range");
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_float()) {
        // A number written with a fraction part is accepted only when it is a whole number in range.
        double number = value.get<double>();
        // 3.0 passes as 3, while 3.5 is refused. NaN and infinity are caught first, so the casts
        // below see only whole numbers.
        if (!std::isfinite(number) || std::trunc(number) != number) fail(what, "expected an integer");
        // The bounds are uneven on purpose: -2^63 fits in the type, but 2^63 is one too many. The
        // largest int64 cannot serve as the bound because as a double it rounds up to 2^63.
        if (number < -kInt64Limit || number >= kInt64Limit) fail(what, "integer out of range");
        return static_cast<std::int64_t>(number);
    }
    fail(what, "expected an integer");
}

std::uint64_t asUInt64(const Json& value, std::string_view what) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    if (value.is_number_float()) {
        double number = value.get<double>();
        if (!std::isfinite(number) || std::trunc(number) != number) fail(what, "expected an integer");
        // The upper bound is 2^64, the first double past the unsigned range, so it is excluded as
        // well.
        if (number < 0 || number >= 2.0 * kInt64Limit) fail(what, "integer out of range");
        return static_cast<std::uint64_t>(number);
    }
    // Only signed integers are left at this point; a non-negative one is accepted.
    if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (number < 0) fail(what, "expected a non-negative integer");
        return static_cast<std::uint64_t>(number);
    }
    fail(what, "expected an integer");
}

std::string asString(const Json& value, std::string_view what) {
    if (!value.is_string()) fail(what, "expected a string");
    return value.get<std::string>();
}

bool asBool(const Json& value, std::string_view what) {
    if (!value.is_boolean()) fail(what, "expected a Boolean");
    return value.get<bool>();
}

Date asDate(const Json& value, std::string_view what) {
    // asDouble runs first, so a non-finite number is reported as a JsonError under this name and
    // not as the std::invalid_argument the Date constructor throws.
    return Date(asDouble(value, what));
}

Uuid asUuid(const Json& value, std::string_view what) {
    auto uuid = Uuid::parse(asString(value, what));
    if (!uuid) fail(what, "not a valid identifier");
    return *uuid;
}

std::vector<double> asDoubleArray(const Json& value, std::string_view what) {
    if (!value.is_array()) fail(what, "expected an array");
    std::vector<double> numbers;
    numbers.reserve(value.size());
    // One bad element rejects the whole array, and the error names the array, not the position. An
    // empty array gives an empty vector.
    for (const Json& element : value) numbers.push_back(asDouble(element, what));
    return numbers;
}

const Json& requireObject(const Json& value, std::string_view what) {
    if (!value.is_object()) fail(what, "expected an object");
    return value;
}

// An explicit null counts as an absent key, but a container that is not an object throws. The
// pointer refers into `object`, so it is usable only while that object lives and the entry stays
// in place.
const Json* presentKey(const Json& object, std::string_view key) {
    if (!object.is_object()) fail(key, "container is not an object");
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

// The reference points into `object` and shares its lifetime; nothing is copied.
const Json& requireKey(const Json& object, std::string_view key) {
    const Json* value = presentKey(object, key);
    if (!value) fail(key, "missing or null");
    return *value;
}

// Checks only that the value is an array; its elements are left to the caller.
const Json& requireArray(const Json& object, std::string_view key) {
    const Json& value = requireKey(object, key);
    if (!value.is_array()) fail(key, "expected an array");
    return value;
}

double requireDouble(const Json& object, std::string_view key) {
    return asDouble(requireKey(object, key), key);
}
std::int64_t requireInt64(const Json& object, std::string_view key) {
    return asInt64(requireKey(object, key), key);
}
std::string requireString(const Json& object, std::string_view key) {
    return asString(requireKey(object, key), key);
}
bool requireBool(const Json& object, std::string_view key) {
    return asBool(requireKey(object, key), key);
}
Date requireDate(const Json& object, std::string_view key) {
    return asDate(requireKey(object, key), key);
}
Uuid requireUuid(const Json& object, std::string_view key) {
    return asUuid(requireKey(object, key), key);
}
std::vector<double> requireDoubleArray(const Json& object, std::string_view key) {
    return asDoubleArray(requireKey(object, key), key);
}

// Here and in the other optional readers, absent or null gives nullopt, but a present value of the
// wrong type still throws, so a malformed field is not mistaken for an unset one.
std::optional<double> optionalDouble(const Json& object, std::string_view key) {
    const Json* value = presentKey(object, key);
    if (!value) return std::nullopt;
    return asDouble(*value, key);
}

std::optional<std::string> optionalString(const Json& object, std::string_view key) {
    const Json* value = presentKey(object, key);
    if (!value) return std::nullopt;
    return asString(*value, key);
}

std::optional<std::uint64_t> optionalUInt64(const Json& object, std::string_view key) {
    const Json* value = presentKey(object, key);
    if (!value) return std::nullopt;
    return asUInt64(*value, key);
}

std::optional<Date> optionalDate(const Json& object, std::string_view key) {
    const Json* value = presentKey(object, key);
    if (!value) return std::nullopt;
    return asDate(*value, key);
}

std::optional<Uuid> optionalUuid(const Json& object, std::string_view key) {
    const Json* value = presentKey(object, key);
    if (!value) return std::nullopt;
    return asUuid(*value, key);
}

// The JSON library writes NaN and infinity as null, which the readers above would take for a
// missing key. Throwing here stops that loss at the time of writing.
double finiteForWriting(double value, std::string_view what) {
    if (!std::isfinite(value)) fail(what, "cannot write a non-finite number");
    return value;
}

void putDouble(OrderedJson& object, std::string_view key, double value) {
    // The right side is evaluated before the key is created, so a refused number leaves no null
    // entry behind.
    object[std::string(key)] = finiteForWriting(value, key);
}

void putDoubleArray(OrderedJson& object, std::string_view key, const std::vector<double>& values) {
    // Starting from an explicit array makes an empty vector come out as [] and not as null.
    OrderedJson array = OrderedJson::array();
    for (double value : values) array.push_back(finiteForWriting(value, key));
    object[std::string(key)] = std::move(array);
}

void putDate(OrderedJson& object, std::string_view key, Date date) {
    putDouble(object, key, date.secondsSince2001());
}

// Without a value no key is written, which optionalString reads back as nullopt. A key already in
// `object` is not removed.
void putOptionalString(OrderedJson& object, std::string_view key, const std::optional<std::string>& value) {
    if (value) object[std::string(key)] = *value;
}

void putOptionalDate(OrderedJson& object, std::string_view key, const std::optional<Date>& value) {
    if (value) putDate(object, key, *value);
}

void putOptionalDouble(OrderedJson& object, std::string_view key, const std::optional<double>& value) {
    if (value) putDouble(object, key, *value);
}

void putOptionalUuid(OrderedJson& object, std::string_view key, const std::optional<Uuid>& value) {
    if (value) object[std::string(key)] = value->toString();
}

// Throws std::invalid_argument, not JsonError, so code that catches only JsonError will not see
// it.
double requireFinite(double value, std::string_view what) {
    if (!std::isfinite(value)) throw std::invalid_argument(std::string(what) + ": number is not finite");
    return value;
}

}  // namespace sorvane::support
