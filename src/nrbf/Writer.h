#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nrbf/Value.h"

namespace nrbf {

struct WriteOptions {
    // The platform formatter shares a text only when it is the same string object; interned
    // literals ("" defaults) therefore come out once. Sharing every equal text reproduces that for
    // files whose texts are literals, and is readable by any reader either way.
    bool shareEqualStrings = true;
};

struct WriteResult {
    std::vector<std::uint8_t> bytes;
    std::string error; // empty on success; set when the graph does not match its declared types

    [[nodiscard]] bool ok() const noexcept { return error.empty(); }
};

// Writes the graph as the platform's binary formatter would: same records, same ids, same order.
// The root must be a class or an array value.
[[nodiscard]] WriteResult write(const Value& root, const WriteOptions& options = {});

} // namespace nrbf
