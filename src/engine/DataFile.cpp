#include "engine/DataFile.h"

#include "engine/FileDescriptor.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Names taken after a clash with a leftover of an earlier process; more means something is filling the folder.
constexpr int kTemporaryNameAttempts = 100;

std::string systemError(int code) {
    return std::strerror(code);
}

fs::path folderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// A temporary file next to `file` that no one else has: the process id and a counter make the name, and the
// exclusive create refuses anything already there, a planted link included.
struct Temporary {
    FileDescriptor fd;
    fs::path path;
    std::string error;
};

Temporary createTemporary(const fs::path& file) {
    static std::atomic<unsigned> counter{0};
    Temporary made;
    const std::string stem = file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        made.path = folderOf(file) / (stem + std::to_string(counter.fetch_add(1)));
        const int fd = ::open(made.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            made.fd = FileDescriptor(fd);
            return made;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    made.error = "the temporary file " + made.path.string() + " cannot be created: " + systemError(errno);
    return made;
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes, flushes and closes the temporary file; removes it and says why when any step failed.
std::string fill(Temporary& temporary, std::span<const std::uint8_t> bytes) {
    const auto abandon = [&](const std::string& why) {
        const int saved = errno;
        temporary.fd.close();
        ::unlink(temporary.path.c_str());
        return why + ": " + systemError(saved);
    };
    if (!writeAll(temporary.fd.get(), bytes.data(), bytes.size())) {
        return abandon("writing the temporary file failed");
    }
    if (::fsync(temporary.fd.get()) != 0) {
        return abandon("flushing the temporary file failed");
    }
    if (temporary.fd.close() != 0) {
        const int saved = errno;
        ::unlink(temporary.path.c_str());
        return "closing the temporary file failed: " + systemError(saved);
    }
    return {};
}

} // namespace

DataFile::Contents DataFile::read(const fs::path& file, std::uintmax_t maxBytes) {
    Contents contents;
    // Non-blocking, so a pipe with no writer is opened and then refused rather than waited on.
    const int opened = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (opened < 0) {
        if (errno == ENOENT) {
            return contents;
        }
        contents.status = Status::Refused;
        contents.error = "it cannot be opened: " + systemError(errno);
        return contents;
    }
    const FileDescriptor fd(opened);
    contents.status = Status::Refused;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        contents.error = "it cannot be examined: " + systemError(errno);
        return contents;
    }
    if (!S_ISREG(info.st_mode)) {
        contents.error = S_ISDIR(info.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
        return contents;
    }
    const auto tooLarge = [maxBytes](std::uintmax_t size) {
        return "it is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " it may hold";
    };
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        contents.error = tooLarge(static_cast<std::uintmax_t>(info.st_size));
        return contents;
    }
    // Read to the end even if it grew since fstat, but never past the limit.
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (bytes.size() > maxBytes) {
                contents.error = tooLarge(bytes.size());
                return contents;
            }
            bytes.resize(std::min<std::uintmax_t>(maxBytes + 1, bytes.size() + 4096 + bytes.size() / 2));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + have, bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            contents.error = "reading it failed: " + systemError(errno);
            return contents;
        }
        if (n == 0) {
            break;
        }
        have += static_cast<std::size_t>(n);
    }
    bytes.resize(have);
    contents.status = Status::Read;
    contents.bytes = std::move(bytes);
    return contents;
}

std::string DataFile::write(const fs::path& file, std::span<const std::uint8_t> bytes) {
    Temporary temporary = createTemporary(file);
    if (!temporary.error.empty()) {
        return temporary.error;
    }
    if (std::string why = fill(temporary, bytes); !why.empty()) {
        return why;
    }
    // rename replaces a link at the target itself rather than writing through it.
    if (::rename(temporary.path.c_str(), file.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temporary.path.c_str());
        return "replacing the file failed: " + systemError(saved);
    }
    // Make the rename itself durable; a folder that cannot be flushed still holds a whole file.
    if (const int dir = ::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

std::string DataFile::write(const fs::path& file, std::string_view text) {
    return write(file, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string DataFile::checkWritable(const fs::path& folder) {
    Temporary temporary = createTemporary(folder / ".write-check");
    if (!temporary.error.empty()) {
        return temporary.error;
    }
    constexpr std::uint8_t probe[] = {'o', 'k', '\n'};
    std::string why = fill(temporary, probe);
    ::unlink(temporary.path.c_str());
    return why;
}

} // namespace engine
