// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes writes beyond a size fail with EFBIG while it lives, the way a full disk fails them, by
// lowering this process's file-size limit; restores the limit when it goes.
#include <sys/resource.h>

#include <cstddef>

namespace sorvane::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(std::size_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

}  // namespace sorvane::testing
