// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/profiles/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvane {
namespace {

// Opens a regular file and exposes its contents as one contiguous view, mapping it for reading and
// falling back to a heap copy filled by positioned reads when the mapping is refused. A scope
// guard owns the descriptor, so each return path closes it; a mapping stays valid after that
// close.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool readAll(int fd, std::string& out, std::size_t expected) {
    out.resize(expected);
    std::size_t done = 0;
    while (done < expected) {
        ssize_t got = ::pread(fd, out.data() + done, expected - done, static_cast<off_t>(done));
        if (got < 0) return false;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    // A zero-byte read means the file ended before the expected size, so the buffer shrinks to
    // what arrived: 10 bytes expected and 6 read leaves 6, and the call still succeeds.
    out.resize(done);
    return true;
}

}  // namespace

std::shared_ptr<const MappedFile> MappedFile::open(const std::filesystem::path& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return nullptr;
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
    std::shared_ptr<MappedFile> file(new MappedFile());
    const auto size = static_cast<std::size_t>(status.st_size);
    // mmap rejects a zero length, so an empty file returns early with the default empty view.
    if (size == 0) return file;
    void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.get(), 0);
    if (mapping != MAP_FAILED) {
        file->mapping_ = mapping;
        file->data_ = static_cast<const char*>(mapping);
        file->size_ = size;
        return file;
    }
    if (!readAll(fd.get(), file->copy_, size)) return nullptr;
    file->data_ = file->copy_.data();
    file->size_ = file->copy_.size();
    return file;
}

MappedFile::~MappedFile() {
    if (mapping_ != nullptr) ::munmap(mapping_, size_);
}

}  // namespace sorvane
