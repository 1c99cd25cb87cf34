/*
 * Gives engine tests a fresh content folder, a data folder and a headless engine, plus one
 * process-wide log of hook lines. The constructor clears that log and writes the content before it
 * starts the engine, because the build list is read at start.
 */
#include "EngineFixture.h"

namespace sagebrush::test {

namespace {
// Passing runs stay quiet; tests that care about log lines use Log::Capture.
const bool quietLog = [] {
    engine::Log::setEcho(false);
    return true;
}();
} // namespace

std::vector<std::string>& hookLog() {
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string> hooksNamed(const std::string& hook) {
    std::vector<std::string> result;
    for (const std::string& line : hookLog()) {
        // Matches a colon followed by the hook at the end of the line, so "Update" does not pick
        // up "a:LateUpdate". The size test comes first to keep the subtractions from wrapping
        // below zero.
        if (line.size() > hook.size() && line.compare(line.size() - hook.size(), hook.size(), hook) == 0 &&
            line[line.size() - hook.size() - 1] == ':') {
            result.push_back(line);
        }
    }
    return result;
}

EngineTest::EngineTest() {
    (void)quietLog;
    hookLog().clear();
    writeContent("build.json", R"({"scenes": [
        {"index": 0, "name": "Loader", "file": "scenes/Loader.json"},
        {"index": 1, "name": "Level", "file": "scenes/Level.json"},
        {"index": 2, "name": "Other", "file": "scenes/Other.json"}]})");
    writeContent("scenes/Loader.json", R"({"objects": []})");
    restart();
}

EngineTest::~EngineTest() {
    // The engine goes first, so that lines recorded during its shutdown are cleared as well.
    engine_.reset();
    hookLog().clear();
}

void EngineTest::writeContent(const std::string& relative, const std::string& text) const {
    const std::filesystem::path path = content_.path() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void EngineTest::restart() {
    // Assigning alone would build the new engine while the old one was still alive; the reset
    // keeps them apart.
    engine_.reset();
    engine_ = startHeadlessEngine(content_.path(), data_.path(), false);
}

} // namespace sagebrush::test
