#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nrbf/Value.h"

namespace nrbf {

struct ReadOptions {
    // Class names a file may contain, exactly as the file names them, system classes included
    // ("System.Collections.ArrayList", "System.Collections.Generic.List`1[[T, <library>]]").
    std::vector<std::string> acceptedClasses;
    // Longest chain of nested objects from the root (inline records and references alike).
    std::size_t maxDepth = 64;
    // Objects plus array slots the whole file may hold; bounds what a few bytes of null runs can ask for.
    std::size_t maxItems = 1'000'000;
};

struct ReadResult {
    Value root;
    std::string error;      // empty when the file was read
    std::size_t offset = 0; // byte offset the error refers to

    [[nodiscard]] bool ok() const noexcept { return error.empty(); }
};

// Whether the text is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF), as every
// text of a file must be.
[[nodiscard]] bool validUtf8(std::string_view text);

// Reads one serialized object graph. Never throws: anything it cannot read is an error with the
// byte offset where reading stopped. References may point forwards; shared objects stay shared.
[[nodiscard]] ReadResult read(std::span<const std::uint8_t> bytes, const ReadOptions& options);

} // namespace nrbf
