#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/EngineSystem.h"
#include "game/save/ProgressFile.h"

namespace game {

// Progress writes asked for during a frame, made once at the end of that frame. A level's setters each end in a
// write; several in one frame (a claim: money, level, gift box) used to cost a file write and two disk flushes
// each. Now the last record asked for in the frame is written, still through a temporary file, a flush and a
// rename, so a process killed at any moment leaves the last written record whole.
//
// A pending write is made early whenever waiting would let someone see an older file: when the file is read
// (the next scene's controller reads it while it is built), when a scene is about to unload, when the app goes
// to the background, and when the engine shuts down. A whole write of the same file made directly supersedes
// the pending one (the newer record wins, as it did when every write went straight to the disk).
class ProgressWrites final : public engine::EngineSystem {
public:
    using FailureHandler = std::function<void(const std::string& error)>;

    // Input handed to the game between two frames (a program's taps: buy an upgrade, then equip it) is one burst,
    // like a frame's input phase: while a batch is open the writes it asks for wait for the batch's end, the last
    // record of each file written once, instead of each going to the disk at once. A read, a scene change or a
    // pause inside the batch makes them early, as inside a frame. Batches nest; the outermost end writes.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    ProgressWrites();
    ~ProgressWrites() override;

    // Inside a frame the write waits for the frame's end, inside a batch for the batch's end; outside both, or
    // with no engine, it is made at once. The
    // record is copied: the one asked for is the one written, whatever happens to its owner before the frame ends.
    // `onFailure` hears the error text of a failed write.
    template <record::Record T>
    static void request(const std::filesystem::path& file, const T& value, FailureHandler onFailure = {}) {
        queue(
            file, [file, copy = value]() { return ProgressFile::write(file, copy); }, std::move(onFailure));
    }

    // The file's pending write, made now (nothing when there is none).
    static void flush(const std::filesystem::path& file);
    // Forgets the file's pending write: a newer whole record of it is about to be written.
    static void drop(const std::filesystem::path& file) noexcept;

    void flushAll();

    void frameEnd() override { flushAll(); }
    void sceneUnloading(int) override { flushAll(); }
    void applicationPaused(bool) override { flushAll(); }

private:
    struct Pending {
        std::filesystem::path file;
        std::function<std::string()> write;
        FailureHandler onFailure;
    };

    static void queue(const std::filesystem::path& file, std::function<std::string()> write, FailureHandler onFailure);
    static ProgressWrites* find() noexcept;
    static void run(Pending& pending);

    static ProgressWrites* active_; // the live engine's queue: one engine at a time

    std::vector<Pending> pending_;
    int openBatches_ = 0;
};

} // namespace game
