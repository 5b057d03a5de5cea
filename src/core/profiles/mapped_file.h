// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The read-only bytes of a whole file, memory-mapped (or read into memory when mapping fails).
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace sorvane {

class MappedFile {
public:
    // No value when the file cannot be opened or read.
    static std::shared_ptr<const MappedFile> open(const std::filesystem::path& path);

    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view bytes() const { return {data_, size_}; }
    std::size_t size() const { return size_; }

private:
    MappedFile() = default;

    const char* data_ = "";
    std::size_t size_ = 0;
    void* mapping_ = nullptr;
    std::string copy_;
};

}  // namespace sorvane
