#include "profile_identifier.h"

#include <openssl/sha.h>

#include <array>
#include <cstdio>

namespace sorvane::catalog_builder::ProfileIdentifier {

std::string forResult(const std::string& provider, const std::string& model) {
  const std::string name = "AutoEq\x1f" + provider + "\x1f" + model;
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(name.data()), name.size(), digest.data());
  digest[6] = static_cast<unsigned char>((digest[6] & 0x0F) | 0x80);  // version 8
  digest[8] = static_cast<unsigned char>((digest[8] & 0x3F) | 0x80);  // RFC 9562 variant
  std::string text;
  for (int byte = 0; byte < 16; ++byte) {
    if (byte == 4 || byte == 6 || byte == 8 || byte == 10) text += '-';
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", digest[byte]);
    text += hex;
  }
  return text;
}

}  // namespace sorvane::catalog_builder::ProfileIdentifier
