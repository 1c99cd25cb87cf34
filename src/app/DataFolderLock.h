#pragma once

#include "engine/FileDescriptor.h"

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// Holds a data folder for one run. Two runs on one folder would write the same progress files over each
// other's; the second is told which process holds the folder. The lock is an flock on "sagebrush.lock" in the
// folder, which the system lets go when the holder ends, however it ends.
class DataFolderLock {
public:
    static constexpr const char* FileName = "sagebrush.lock";

    struct Taken;
    // Takes the folder without waiting.
    [[nodiscard]] static Taken take(const std::filesystem::path& folder);

    DataFolderLock(DataFolderLock&&) noexcept = default;
    DataFolderLock& operator=(DataFolderLock&&) noexcept = default;

private:
    explicit DataFolderLock(engine::FileDescriptor fd) noexcept : fd_(std::move(fd)) {}
    engine::FileDescriptor fd_;
};

struct DataFolderLock::Taken {
    std::optional<DataFolderLock> lock; // empty when the folder was not taken
    bool busy = false;                  // another process holds it
    std::string error;                  // why it was not taken: "in use by process 4242", ...
};

} // namespace app
