#pragma once

#include <csignal>
#include <cstdint>
#include <sys/resource.h>

namespace sagebrush::test {

// A full disk for this process while it lives: a write that would make any file larger than `bytes` fails with
// EFBIG (the signal the system sends for it is ignored meanwhile). Root is held to it too, unlike folder
// permissions. The previous limit and signal handling come back when it goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = previous_;
        limited.rlim_cur = static_cast<rlim_t>(bytes);
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousSignal_)(int) = SIG_DFL;
};

} // namespace sagebrush::test
