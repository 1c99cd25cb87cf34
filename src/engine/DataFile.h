#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and writes of the files a program keeps or is handed: preferences, progress, input scripts,
// JSON. A read takes a regular file only and up to a size limit, so a device, a pipe or a folder named by mistake
// is refused instead of read without end. A write goes to a temporary file of its own, created exclusively next to
// the target (never through a link that was planted there), flushed to the disk and renamed over the target: a
// failed or interrupted write leaves the old file whole, and two writers never share a temporary file.
class DataFile {
public:
    DataFile() = delete;

    enum class Status {
        Read,    // `bytes` holds the whole file
        Missing, // there is no such file
        Refused, // it exists but was not read; `error` says why
    };

    struct Contents {
        Status status = Status::Missing;
        std::string bytes;
        std::string error; // "it is not a regular file", "it is 209715200 bytes, more than 1048576", ...
        [[nodiscard]] bool ok() const noexcept { return status == Status::Read; }
    };

    [[nodiscard]] static Contents read(const std::filesystem::path& file, std::uintmax_t maxBytes);

    // Temporary file, flush, rename. Returns why it failed, empty on success; logs nothing.
    [[nodiscard]] static std::string write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
    [[nodiscard]] static std::string write(const std::filesystem::path& file, std::string_view text);

    // Whether files can be written in the folder, found by writing, flushing and removing a temporary file there.
    // Returns why not, empty when they can.
    [[nodiscard]] static std::string checkWritable(const std::filesystem::path& folder);
};

} // namespace engine
