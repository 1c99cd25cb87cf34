#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/save/RecordCodec.h"

namespace game {

// Reads and writes the progress files in the data folder.
//
// A missing file gives the defaults. A file that exists but cannot be read (damaged, truncated, from
// another build) is moved aside as "<name>.unreadable-<n>", the log says why, and the defaults are used:
// it is never overwritten. A write goes to a temporary file of its own in the same folder (created exclusively,
// never through a link), is flushed to the disk and then renamed over the old file, so a failed or interrupted
// write leaves the old file whole and two writers cannot mix their bytes.
class ProgressFile {
public:
    ProgressFile() = delete;

    static constexpr std::string_view GameFileName = "sniper_relase";
    static constexpr std::string_view ArcadeGameFileName = "arcede_relase";

    enum class Status {
        Read,       // the file was read
        Missing,    // no file: defaults
        MovedAside, // unreadable, kept under `movedTo`: defaults
        Kept,       // unreadable and could not be moved aside: defaults, and writes to it are refused
    };

    template <class T> struct Loaded {
        T record{};
        Status status = Status::Missing;
        std::string reason;            // why the file could not be read
        std::filesystem::path movedTo; // where it was kept
    };

    [[nodiscard]] static std::filesystem::path savePath(const std::filesystem::path& dataFolder);
    [[nodiscard]] static std::filesystem::path arcadePath(const std::filesystem::path& dataFolder);

    template <record::Record T> [[nodiscard]] static Loaded<T> read(const std::filesystem::path& file) {
        Loaded<T> loaded;
        std::string error;
        const std::optional<std::vector<std::uint8_t>> bytes = readBytes(file, error);
        if (!bytes && error.empty()) {
            loaded.status = Status::Missing;
            return loaded;
        }
        if (bytes) {
            record::DecodeResult<T> decoded = record::decode<T>(*bytes);
            if (decoded.ok()) {
                loaded.record = std::move(*decoded.value);
                loaded.status = Status::Read;
                return loaded;
            }
            error = std::move(decoded.error);
        }
        loaded.reason = error;
        loaded.movedTo = setAside(file, error);
        loaded.status = loaded.movedTo.empty() ? Status::Kept : Status::MovedAside;
        return loaded;
    }

    // Writes the whole record; a file that already holds the record's bytes is left alone. On failure the old file
    // is left as it was, the log says why, and the error text is returned (empty on success).
    template <record::Record T> static std::string write(const std::filesystem::path& file, const T& value) {
        dropPendingWrite(file);
        const record::EncodeResult encoded = record::encode(value);
        if (!encoded.ok()) {
            return fail(file, "the record could not be encoded: " + encoded.error);
        }
        // An unreadable file that could not be set aside when it was read must still not be overwritten.
        std::string error;
        if (const auto existing = readBytes(file, error); existing) {
            // The file already holds these very bytes, whole: a write would cost two disk flushes for nothing. Only
            // a file of its own counts; a link or a second name is replaced by the write as before.
            if (*existing == encoded.bytes && isPlainFile(file)) {
                return {};
            }
            if (const record::DecodeResult<T> old = record::decode<T>(*existing); !old.ok()) {
                if (setAside(file, old.error).empty()) {
                    return fail(file, "an unreadable file is in the way and could not be moved aside");
                }
            }
        }
        return logged(writeBytes(file, encoded.bytes));
    }

    // The whole file, or nullopt: with an empty `error` when there is no file, else why it could not be read. A
    // write of the file still waiting for the frame's end (see ProgressWrites) is made first.
    [[nodiscard]] static std::optional<std::vector<std::uint8_t>> readBytes(const std::filesystem::path& file,
                                                                            std::string& error);
    // Temporary file, flush, rename. Returns the error text, empty on success; logs nothing.
    static std::string writeBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
    // Deletes the file (a reset of the game); true when it is gone.
    static bool remove(const std::filesystem::path& file);

    // Told of every failed write of a record, after its log line, so a program can tell its user that progress
    // was not kept. One listener for the process (main thread); an empty one removes it.
    using WriteFailureListener = std::function<void(const std::string& message)>;
    static void setWriteFailureListener(WriteFailureListener listener);

private:
    // A regular file by this one name: not a link, and no other name shares its bytes.
    [[nodiscard]] static bool isPlainFile(const std::filesystem::path& file) noexcept;
    // This whole write supersedes a write of the same file that waits for the frame's end.
    static void dropPendingWrite(const std::filesystem::path& file) noexcept;
    // Moves an unreadable file to the first free "<name>.unreadable-<n>" and logs why; empty when it could not.
    static std::filesystem::path setAside(const std::filesystem::path& file, const std::string& reason);
    static std::string describe(const std::filesystem::path& file, const std::string& why);
    static std::string fail(const std::filesystem::path& file, const std::string& why); // describe + log
    static std::string logged(std::string message);
    static WriteFailureListener& writeFailureListener();
};

} // namespace game
