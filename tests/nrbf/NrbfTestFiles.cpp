/*
 * Loads fixture files, lists the classes the reader may accept for them, and writes record streams
 * byte by byte. The StreamBytes methods append to one buffer and return the same object, so a
 * stream is a chain of calls in file order: header first, end last. Nothing checks that order,
 * which lets tests build malformed streams.
 */
#include "NrbfTestFiles.h"

#include <fstream>
#include <iterator>

#include "support/TestPaths.h"

namespace sagebrush::test {

std::vector<std::uint8_t> nrbfFixture(const std::string& name) {
    // A file that cannot be opened yields an empty vector, not an error.
    std::ifstream in(testFile("nrbf/fixtures/" + name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {

std::string listOf(const std::string& item, const std::string& library) {
    // A generic list is a class name of its own, so accepting an item class does not accept its
    // list.
    return "System.Collections.Generic.List`1[[" + item + ", " + library + "]]";
}

} // namespace

nrbf::ReadOptions saveClasses() {
    nrbf::ReadOptions options;
    options.acceptedClasses = {"Save", "SlowBulletDescription", "System.Collections.ArrayList",
                               listOf("SlowBulletDescription", kGameLibrary)};
    return options;
}

nrbf::ReadOptions arcadeClasses() {
    nrbf::ReadOptions options;
    options.acceptedClasses = {"SaveArcade", "TemporarySeller"};
    for (const char* item :
         {"BuildSave", "HeroUpgradeData", "QuestData", "ResursDataSave", "BlackSmitDataSave+ToolsTypeEnum"}) {
        options.acceptedClasses.emplace_back(item);
        options.acceptedClasses.push_back(listOf(item, kGameLibrary));
    }
    return options;
}

nrbf::ReadOptions fixtureClasses() {
    nrbf::ReadOptions options;
    options.acceptedClasses = {"Holder", "Node", "Holder+Mode", "System.Collections.ArrayList",
                               listOf("Node", kFixtureLibrary)};
    return options;
}

StreamBytes& StreamBytes::u8(std::uint8_t v) {
    bytes_.push_back(v);
    return *this;
}

StreamBytes& StreamBytes::i32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first: 258 is written as 02 01 00 00.
        bytes_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    return *this;
}

StreamBytes& StreamBytes::text(const std::string& s) {
    auto length = static_cast<std::uint32_t>(s.size());
    // Seven bits per byte, low bits first, with the top bit set while more follow: length 300
    // becomes AC 02. The loop runs at least once, so an empty text still writes a zero byte.
    do {
        std::uint8_t b = length & 0x7F;
        length >>= 7;
        bytes_.push_back(length != 0 ? static_cast<std::uint8_t>(b | 0x80) : b);
    } while (length != 0);
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
}

StreamBytes& StreamBytes::header(std::int32_t rootId) {
    // Record type 0, the root's id, a header id of -1, then version 1.0.
    return u8(0).i32(rootId).i32(-1).i32(1).i32(0);
}

StreamBytes& StreamBytes::library(std::int32_t id, const std::string& name) {
    return u8(12).i32(id).text(name);
}

StreamBytes& StreamBytes::end() {
    return u8(11);
}

} // namespace sagebrush::test
