#include "game/save/ProgressWrites.h"

#include <algorithm>
#include <exception>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace game {

ProgressWrites* ProgressWrites::active_ = nullptr;

ProgressWrites::ProgressWrites() {
    active_ = this;
}

ProgressWrites::~ProgressWrites() {
    // The engine is shutting down: what the last frames asked for still reaches the disk. The queue is out of
    // reach first, so the writes below find nothing pending to flush or drop while the engine's systems go.
    if (active_ == this) {
        active_ = nullptr;
    }
    try {
        flushAll();
    } catch (const std::exception& error) {
        engine::Log::error("Progress writes at shut-down failed: ", error.what());
    }
}

ProgressWrites::Batch::Batch() {
    if (!engine::Engine::exists()) {
        return;
    }
    ProgressWrites* writes = find();
    if (writes == nullptr) {
        writes = &engine::Engine::current().addSystem(std::make_unique<ProgressWrites>());
    }
    ++writes->openBatches_;
}

ProgressWrites::Batch::~Batch() {
    // The engine may have gone (and its queue written everything) while the batch was open.
    ProgressWrites* writes = find();
    if (writes == nullptr || writes->openBatches_ == 0 || --writes->openBatches_ > 0) {
        return;
    }
    try {
        writes->flushAll();
    } catch (const std::exception& error) {
        engine::Log::error("Progress writes at the end of a batch failed: ", error.what());
    }
}

ProgressWrites* ProgressWrites::find() noexcept {
    return engine::Engine::exists() ? active_ : nullptr;
}

void ProgressWrites::queue(const std::filesystem::path& file, std::function<std::string()> write,
                           FailureHandler onFailure) {
    Pending request{file, std::move(write), std::move(onFailure)};
    ProgressWrites* writes = find();
    const bool batched = writes != nullptr && writes->openBatches_ > 0;
    if (!engine::Engine::exists() || (!engine::Engine::current().inFrame() && !batched)) {
        drop(file);
        run(request);
        return;
    }
    if (writes == nullptr) {
        writes = &engine::Engine::current().addSystem(std::make_unique<ProgressWrites>());
    }
    const auto same = std::find_if(writes->pending_.begin(), writes->pending_.end(),
                                   [&](const Pending& each) { return each.file == file; });
    if (same != writes->pending_.end()) {
        *same = std::move(request);
    } else {
        writes->pending_.push_back(std::move(request));
    }
}

void ProgressWrites::run(Pending& pending) {
    const std::string error = pending.write();
    if (!error.empty() && pending.onFailure) {
        pending.onFailure(error);
    }
}

void ProgressWrites::flush(const std::filesystem::path& file) {
    ProgressWrites* writes = find();
    if (writes == nullptr) {
        return;
    }
    const auto found = std::find_if(writes->pending_.begin(), writes->pending_.end(),
                                    [&](const Pending& each) { return each.file == file; });
    if (found == writes->pending_.end()) {
        return;
    }
    Pending pending = std::move(*found);
    writes->pending_.erase(found);
    run(pending);
}

void ProgressWrites::drop(const std::filesystem::path& file) noexcept {
    if (ProgressWrites* writes = find()) {
        std::erase_if(writes->pending_, [&](const Pending& each) { return each.file == file; });
    }
}

void ProgressWrites::flushAll() {
    // Taken whole first: a write reads and writes files, which looks up this queue again.
    std::vector<Pending> due = std::move(pending_);
    pending_.clear();
    for (Pending& pending : due) {
        run(pending);
    }
}

} // namespace game
