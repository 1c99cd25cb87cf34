/*
 * Covers what an Event promises when its handler list changes, above all while a raise is under
 * way. Handlers run in connection order; disconnecting or clearing takes effect at once, while a
 * handler connected during a raise waits for the next one. The handlers capture the event and the
 * Connection variables by reference, so both must outlive the raises.
 */
#include "engine/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sagebrush::test {
namespace {

using engine::Connection;
using engine::Event;

TEST(Event, RaisesInConnectionOrderWithArguments) {
    Event<int, const std::string&> event;
    std::vector<std::string> calls;
    event.connect([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    event.connect([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    event.raise(1, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x"}));
    EXPECT_EQ(event.size(), 2u);
}

TEST(Event, HandlerDisconnectingItselfDuringRaise) {
    Event<> event;
    int first = 0, second = 0;
    Connection self;
    // The Connection exists only after connect() returns. The handler captures the variable by
    // reference and runs later, so it sees the assigned value and not the empty one.
    self = event.connect([&] {
        ++first;
        event.disconnect(self);
    });
    event.connect([&] { ++second; });
    event.raise();
    event.raise();
    EXPECT_EQ(first, 1);
    // The second handler runs in both raises, so removing the first from within its own call does
    // not make the loop skip its neighbour.
    EXPECT_EQ(second, 2);
    EXPECT_EQ(event.size(), 1u);
}

TEST(Event, HandlerDisconnectingALaterOneStopsItInThatRaise) {
    Event<> event;
    int later = 0;
    Connection laterConnection;
    // Runs before the handler it removes, as it was connected first, and reads laterConnection
    // only at raise time, once the next line has set it.
    event.connect([&] { event.disconnect(laterConnection); });
    laterConnection = event.connect([&] { ++later; });
    event.raise();
    EXPECT_EQ(later, 0);
}

TEST(Event, HandlerConnectedDuringRaiseWaitsForTheNextRaise) {
    Event<> event;
    int added = 0;
    bool connected = false;
    event.connect([&] {
        if (!connected) {
            connected = true;
            event.connect([&] { ++added; });
        }
    });
    event.raise();
    EXPECT_EQ(added, 0);
    event.raise();
    EXPECT_EQ(added, 1);
}

TEST(Event, ClearDuringRaiseStopsTheRest) {
    Event<> event;
    int after = 0;
    event.connect([&] { event.clear(); });
    event.connect([&] { ++after; });
    event.raise();
    EXPECT_EQ(after, 0);
    EXPECT_EQ(event.size(), 0u);
}

TEST(Event, ScopedConnectionDropsOnScopeExitAndOutlivesTheEvent) {
    int calls = 0;
    auto event = std::make_unique<Event<>>();
    {
        engine::ScopedConnection scoped = event->connectScoped([&] { ++calls; });
        event->raise();
    }
    event->raise();
    EXPECT_EQ(calls, 1);

    // This connection is still live when the event is destroyed, so its disconnect and its own
    // destructor both have to cope with an event that no longer exists.
    engine::ScopedConnection late = event->connectScoped([&] { ++calls; });
    event.reset();
    late.disconnect(); // the event is gone: nothing to do, nothing to crash
    SUCCEED();
}

TEST(Event, StaleOrEmptyConnectionIsIgnored) {
    Event<> event;
    int calls = 0;
    const Connection connection = event.connect([&] { ++calls; });
    event.disconnect(connection);
    event.disconnect(connection);
    event.disconnect(Connection{});
    event.connect([&] { ++calls; });
    event.raise();
    // The single call comes from the second handler; the first was gone before the raise.
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace sagebrush::test
