#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A listener hears every line with its kind; a line it writes itself is not handed back to it; unsubscribed, it
// hears nothing more.
TEST(LogListener, HearsEachLineWithItsKindOnce) {
    engine::Log::Capture capture;
    std::vector<std::string> heard;
    const int id = engine::Log::subscribe([&heard](std::string_view message, std::string_view, engine::LogLevel level) {
        heard.push_back(std::string(message) + "|" + std::string(engine::Log::kindName(level)));
        engine::Log::info("echo ", message);
    });
    engine::Log::error("first");
    engine::Log::info("second");
    engine::Log::unsubscribe(id);
    engine::Log::warning("third");
    EXPECT_EQ(heard, (std::vector<std::string>{"first|Error", "second|Log"}));
    EXPECT_TRUE(capture.contains("echo first"));
    EXPECT_EQ(capture.lines().size(), 5u) << "first, its echo, second, its echo, third";
}

} // namespace
