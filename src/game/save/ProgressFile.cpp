/*
 * Does the disk work behind reading, writing, deleting and setting aside progress files, and
 * reports failures as text. Reads first push out a queued write of the same file, while deletion
 * discards it, so the queue and the disk do not contradict each other. Error text passes through
 * describe for its wording and logged for the log line and the listener, which share one
 * process-wide slot.
 */
#include "game/save/ProgressFile.h"

#include <fstream>
#include <sys/stat.h>

#include "engine/DataFile.h"
#include "engine/Log.h"
#include "game/save/ProgressWrites.h"

namespace game {

namespace {

// Files larger than this are not progress files; refusing them keeps a stray huge file from being loaded.
constexpr std::uintmax_t MaxFileSize = 64u * 1024u * 1024u;

} // namespace

std::filesystem::path ProgressFile::savePath(const std::filesystem::path& dataFolder) {
    return dataFolder / std::string(GameFileName);
}

std::filesystem::path ProgressFile::arcadePath(const std::filesystem::path& dataFolder) {
    return dataFolder / std::string(ArcadeGameFileName);
}

std::optional<std::vector<std::uint8_t>> ProgressFile::readBytes(const std::filesystem::path& file,
                                                                 std::string& error) {
    error.clear();
    // A queued write is newer than the disk, so it must land before the file is examined. A direct
    // write drops its queue entry beforehand, so this call cannot bring back the older record.
    ProgressWrites::flush(file);
    std::error_code code;
    const auto status = std::filesystem::status(file, code);
    // Tested before the error code, since a missing file may set that too; error stays empty,
    // which is how callers tell "no file" from "unreadable".
    if (status.type() == std::filesystem::file_type::not_found) {
        return std::nullopt;
    }
    if (code) {
        error = "it cannot be examined: " + code.message();
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "it is not a regular file";
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, code);
    if (code) {
        error = "its size cannot be read: " + code.message();
        return std::nullopt;
    }
    // The limit is inclusive: exactly 67,108,864 bytes is still accepted.
    if (size > MaxFileSize) {
        error = "it is " + std::to_string(size) + " bytes, far larger than a progress file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "it cannot be opened";
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read is an error, so a partial record is never passed on as the whole file. An empty
    // file passes and yields an empty vector, not nullopt.
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
        error = "it could not be read to the end";
        return std::nullopt;
    }
    return bytes;
}

std::string ProgressFile::writeBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    const std::string why = engine::DataFile::write(file, bytes);
    return why.empty() ? std::string() : describe(file, why);
}

bool ProgressFile::isPlainFile(const std::filesystem::path& file) noexcept {
    struct stat info {};
    // lstat looks at the link itself, where stat would report its target. A failed call gives
    // false, which only costs the caller a full write.
    return ::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1;
}

void ProgressFile::dropPendingWrite(const std::filesystem::path& file) noexcept {
    ProgressWrites::drop(file);
}

bool ProgressFile::remove(const std::filesystem::path& file) {
    // A write left in the queue would recreate the file after its deletion.
    ProgressWrites::drop(file);
    std::error_code code;
    // Deleting a file that does not exist sets no error, so that counts as success.
    std::filesystem::remove(file, code);
    if (code) {
        engine::Log::warning("Progress file ", file.string(), " could not be deleted: ", code.message());
        return false;
    }
    return true;
}

std::filesystem::path ProgressFile::setAside(const std::filesystem::path& file, const std::string& reason) {
    std::error_code code;
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path aside = file.string() + ".unreadable-" + std::to_string(n);
        // The entry itself is checked, so even a dangling link counts as a taken name; rename
        // would otherwise replace it. With "-1" in use the file goes to "-2".
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, code))) {
            continue;
        }
        std::filesystem::rename(file, aside, code);
        if (code) {
            // A failed rename ends the search, and its code is kept for the message below.
            break;
        }
        engine::Log::warning("Progress file ", file.string(), " could not be read (", reason, "); kept as ",
                             aside.string(), " and the game goes on from the defaults");
        return aside;
    }
    engine::Log::error("Progress file ", file.string(), " could not be read (", reason,
                       ") and could not be moved aside", code ? " (" + code.message() + ")" : std::string(),
                       "; the game goes on from the defaults and will not overwrite it");
    // The empty path makes read report Kept and makes write refuse to replace the file.
    return {};
}

std::string ProgressFile::describe(const std::filesystem::path& file, const std::string& why) {
    return "Progress file " + file.string() + " was not written: " + why;
}

std::string ProgressFile::fail(const std::filesystem::path& file, const std::string& why) {
    return logged(describe(file, why));
}

// Empty text means success and passes straight through, so a write's result can be wrapped without
// a check.
std::string ProgressFile::logged(std::string message) {
    if (!message.empty()) {
        engine::Log::error(message);
        if (const WriteFailureListener& listener = writeFailureListener()) {
            listener(message);
        }
    }
    return message;
}

void ProgressFile::setWriteFailureListener(WriteFailureListener listener) {
    writeFailureListener() = std::move(listener);
}

ProgressFile::WriteFailureListener& ProgressFile::writeFailureListener() {
    // Built on first use, so it is ready however early a listener is set.
    static WriteFailureListener listener;
    return listener;
}

} // namespace game
