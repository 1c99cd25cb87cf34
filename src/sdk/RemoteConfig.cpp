/*
 * Moves configuration values through a chain of maps: a fetch copies remote_ into fetched_,
 * activation merges fetched_ into active_, and getValue looks in active_ before defaults_. Fetched
 * values therefore stay invisible to lookups until an activation has been delivered.
 */
#include "sdk/RemoteConfig.h"

#include "engine/Engine.h"

#include <sstream>
#include <stdexcept>

namespace sdk {

void RemoteConfig::setDefaultsAsync(Values defaults, std::function<void()> done) {
    // The defaults apply at once; only the done call waits.
    defaults_ = std::move(defaults);
    deliverLater(defaultsDelay_, [done = std::move(done)] {
        if (done) {
            done();
        }
    });
}

void RemoteConfig::fetchAsync(std::optional<double> cacheAgeSeconds, std::function<void(bool)> done) {
    ++fetches_;
    lastCacheAge_ = cacheAgeSeconds;
    status_ = FetchStatus::Pending;
    // The outcome is fixed here, but remote_ is read at delivery, so values set during the delay
    // still arrive.
    const FetchOutcome outcome = outcome_;
    if (outcome == FetchOutcome::Never) {
        return;
    }
    // The weak pointer locks only while a shared_ptr owns this object; otherwise neither the state
    // nor done is touched.
    deliverLater(fetchDelay_, [self = weak_from_this(), outcome, done = std::move(done)] {
        const std::shared_ptr<RemoteConfig> me = self.lock();
        if (!me) {
            return;
        }
        switch (outcome) {
        case FetchOutcome::Success:
            me->fetched_ = me->remote_;
            me->status_ = FetchStatus::Success;
            me->fetchTime_ = engine::Engine::exists() ? engine::Engine::current().platform().utcNow()
                                                      : std::chrono::system_clock::time_point{};
            break;
        case FetchOutcome::Failure:
            me->status_ = FetchStatus::Failure;
            break;
        case FetchOutcome::NotCompleted:
        case FetchOutcome::Never:
            break;
        }
        if (done) {
            // True means completed, not succeeded: Failure gives true as well, so the caller must
            // also read lastFetchStatus.
            done(outcome != FetchOutcome::NotCompleted);
        }
    });
}

void RemoteConfig::activateAsync(std::function<void(bool)> done) {
    deliverLater(0.0, [self = weak_from_this(), done = std::move(done)] {
        const std::shared_ptr<RemoteConfig> me = self.lock();
        if (!me) {
            return;
        }
        // Counts as changed when anything was waiting, even if its values equal the active ones.
        const bool changed = !me->fetched_.empty();
        for (auto& [key, value] : me->fetched_) {
            // A merge, not a replacement: active a=1, b=2 with fetched b=3 gives a=1, b=3.
            me->active_[key] = value;
        }
        me->fetched_.clear();
        me->activated_ = true;
        if (done) {
            done(changed);
        }
    });
}

std::optional<std::string> RemoteConfig::getValue(std::string_view key) const {
    if (lookupFailure_) {
        throw std::runtime_error(*lookupFailure_);
    }
    if (const auto found = active_.find(key); found != active_.end()) {
        return toText(found->second);
    }
    if (const auto found = defaults_.find(key); found != defaults_.end()) {
        return toText(found->second);
    }
    return std::nullopt;
}

std::string RemoteConfig::toText(const Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<V, bool>) {
                return v ? "true" : "false";
            } else {
                std::ostringstream out;
                // The classic locale keeps a decimal point and adds no digit grouping, whatever
                // the global locale is.
                out.imbue(std::locale::classic());
                out << v;
                return out.str();
            }
        },
        value);
}

} // namespace sdk
