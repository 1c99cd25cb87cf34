#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nrbf/Reader.h"

namespace sagebrush::test {

inline const std::string kGameLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline const std::string kFixtureLibrary = "MakeFixtures, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Bytes of a file under tests/nrbf/fixtures.
[[nodiscard]] std::vector<std::uint8_t> nrbfFixture(const std::string& name);

// Reader options accepting the classes of the two progress files and of the hand-made reference files.
[[nodiscard]] nrbf::ReadOptions saveClasses();
[[nodiscard]] nrbf::ReadOptions arcadeClasses();
[[nodiscard]] nrbf::ReadOptions fixtureClasses();

// Builds a stream by hand, little endian, for inputs the formatter would never write.
class StreamBytes {
public:
    StreamBytes& u8(std::uint8_t v);
    StreamBytes& i32(std::int32_t v);
    StreamBytes& text(const std::string& s);
    StreamBytes& header(std::int32_t rootId = 1);
    StreamBytes& library(std::int32_t id, const std::string& name);
    StreamBytes& end();

    [[nodiscard]] const std::vector<std::uint8_t>& bytes() const noexcept { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace sagebrush::test
