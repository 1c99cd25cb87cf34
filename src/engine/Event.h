#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Token of one connection to an Event; 0 is "no connection".
struct Connection {
    std::uint64_t id = 0;
    [[nodiscard]] bool connected() const noexcept { return id != 0; }
    friend bool operator==(Connection, Connection) noexcept = default;
};

namespace detail {
// What a ScopedConnection needs to drop its handler without knowing the event's arguments.
class EventCore {
public:
    virtual ~EventCore() = default;
    virtual void disconnect(Connection connection) noexcept = 0;
};
} // namespace detail

// Drops its connection when it goes out of scope; harmless if the event has gone first.
class ScopedConnection {
public:
    ScopedConnection() noexcept = default;
    ScopedConnection(std::weak_ptr<detail::EventCore> core, Connection connection) noexcept
        : core_(std::move(core)), connection_(connection) {}
    ScopedConnection(ScopedConnection&& other) noexcept
        : core_(std::move(other.core_)), connection_(std::exchange(other.connection_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            disconnect();
            core_ = std::move(other.core_);
            connection_ = std::exchange(other.connection_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { disconnect(); }

    void disconnect() noexcept {
        if (auto core = core_.lock()) {
            core->disconnect(connection_);
        }
        core_.reset();
        connection_ = {};
    }
    [[nodiscard]] Connection connection() const noexcept { return connection_; }

private:
    std::weak_ptr<detail::EventCore> core_;
    Connection connection_;
};

// Multicast delegate. Handlers may connect or disconnect (themselves or others) while it is raised:
// handlers added during a raise wait for the next one, handlers removed are not called after removal.
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : core_(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    Connection connect(Handler handler) {
        Connection connection{++core_->lastId};
        core_->slots.push_back({connection.id, std::move(handler)});
        return connection;
    }
    [[nodiscard]] ScopedConnection connectScoped(Handler handler) {
        return ScopedConnection(std::weak_ptr<detail::EventCore>(core_), connect(std::move(handler)));
    }
    void disconnect(Connection connection) noexcept { core_->disconnect(connection); }
    void clear() noexcept { core_->clearAll(); }

    void raise(Args... args) const {
        // Keeps the slots alive should a handler destroy the event's owner.
        std::shared_ptr<Core> core = core_;
        const std::size_t count = core->slots.size();
        ++core->raising;
        for (std::size_t i = 0; i < count && i < core->slots.size(); ++i) {
            if (core->slots[i].id != 0) {
                // A copy, so the handler may disconnect itself while it runs.
                Handler handler = core->slots[i].handler;
                handler(args...);
            }
        }
        if (--core->raising == 0) {
            core->compact();
        }
    }
    void operator()(Args... args) const { raise(std::forward<Args>(args)...); }

    [[nodiscard]] std::size_t size() const noexcept {
        std::size_t live = 0;
        for (const Slot& slot : core_->slots) {
            live += slot.id != 0 ? 1 : 0;
        }
        return live;
    }
    [[nodiscard]] bool empty() const noexcept { return size() == 0; }

private:
    struct Slot {
        std::uint64_t id;
        Handler handler;
    };
    struct Core final : detail::EventCore {
        std::vector<Slot> slots;
        std::uint64_t lastId = 0;
        int raising = 0;

        void disconnect(Connection connection) noexcept override {
            for (Slot& slot : slots) {
                if (slot.id == connection.id && connection.id != 0) {
                    slot.id = 0;
                    if (raising == 0) {
                        compact();
                    }
                    return;
                }
            }
        }
        void clearAll() noexcept {
            for (Slot& slot : slots) {
                slot.id = 0;
            }
            if (raising == 0) {
                compact();
            }
        }
        void compact() noexcept {
            std::erase_if(slots, [](const Slot& slot) { return slot.id == 0; });
        }
    };
    std::shared_ptr<Core> core_;
};

} // namespace engine
