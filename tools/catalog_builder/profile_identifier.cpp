// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile_identifier.h"

#include "core/support/uuid.h"

#include <openssl/sha.h>

#include <algorithm>

namespace sorvane::catalog_builder::ProfileIdentifier {

// Hashes provider and model together and shapes the leading digest bytes into a UUID, so equal
// inputs give equal identifiers.
std::string forResult(const std::string& provider, const std::string& model) {
    // The separator keeps pairs apart: "ab" with "c" and "a" with "bc" would otherwise hash the
    // same text.
    const std::string name = "AutoEq\x1f" + provider + "\x1f" + model;
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(name.data()), name.size(), digest);
    support::Uuid::Bytes bytes{};
    std::copy(digest, digest + bytes.size(), bytes.begin());
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x80);  // version 8
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 9562 variant
    return support::Uuid(bytes).toString();
}

}  // namespace sorvane::catalog_builder::ProfileIdentifier
