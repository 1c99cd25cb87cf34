#include "app/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace {

// The holder's process id, as it wrote it; empty when the file says nothing readable.
std::string holderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    std::string_view digits(text, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!digits.empty() && (digits.back() == '\n' || digits.back() == ' ')) {
        digits.remove_suffix(1);
    }
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return {};
        }
    }
    return std::string(digits);
}

} // namespace

DataFolderLock::Taken DataFolderLock::take(const std::filesystem::path& folder) {
    Taken taken;
    const std::filesystem::path file = folder / FileName;
    // Never through a link: the lock file is written, and a planted link would aim that write elsewhere.
    const int opened = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (opened < 0) {
        taken.error = errno == ELOOP ? file.string() + " is a link, not a lock file"
                                     : file.string() + " cannot be created: " + std::strerror(errno);
        return taken;
    }
    engine::FileDescriptor fd(opened);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        taken.error = file.string() + " is not a regular file";
        return taken;
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            taken.busy = true;
            const std::string holder = holderOf(fd.get());
            taken.error =
                "in use by another sagebrush" + (holder.empty() ? std::string() : " (process " + holder + ")");
        } else {
            taken.error = file.string() + " cannot be locked: " + std::strerror(errno);
        }
        return taken;
    }
    // Who holds it, for the message a second run prints; the lock works without it.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd.get(), 0) == 0) {
        (void)!::pwrite(fd.get(), pid.data(), pid.size(), 0);
    }
    taken.lock = DataFolderLock(std::move(fd));
    return taken;
}

} // namespace app
