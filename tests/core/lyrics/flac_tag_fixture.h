// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A FLAC file that holds only its stream description and a Vorbis comment block: enough for
// FFmpeg to open it and report its tags, with any keys and any (also malformed) bytes as values.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace sorvane::testing {

inline void appendLittleEndian32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

inline void appendBlockHeader(std::string& out, bool last, int type, std::uint32_t length) {
    out += static_cast<char>((last ? 0x80 : 0) | type);
    out += static_cast<char>((length >> 16) & 0xFF);
    out += static_cast<char>((length >> 8) & 0xFF);
    out += static_cast<char>(length & 0xFF);
}

inline void writeTaggedFlac(const std::filesystem::path& path,
                            const std::vector<std::pair<std::string, std::string>>& comments) {
    std::string file = "fLaC";
    appendBlockHeader(file, false, 0, 34);
    // 4096-frame blocks, 44100 Hz, 2 channels, 16 bits, unknown length, no MD5.
    const unsigned char streamInfo[34] = {0x10, 0x00, 0x10, 0x00, 0, 0, 0, 0, 0, 0, 0x0A, 0xC4, 0x42, 0xF0, 0, 0, 0};
    file.append(reinterpret_cast<const char*>(streamInfo), sizeof streamInfo);
    std::string block;
    const std::string vendor = "fixture";
    appendLittleEndian32(block, static_cast<std::uint32_t>(vendor.size()));
    block += vendor;
    appendLittleEndian32(block, static_cast<std::uint32_t>(comments.size()));
    for (const auto& [key, value] : comments) {
        const std::string entry = key + "=" + value;
        appendLittleEndian32(block, static_cast<std::uint32_t>(entry.size()));
        block += entry;
    }
    appendBlockHeader(file, true, 4, static_cast<std::uint32_t>(block.size()));
    file += block;
    std::ofstream(path, std::ios::binary) << file;
}

}  // namespace sorvane::testing
