#pragma once

#include <cstddef>
#include <cstdint>

namespace nrbf {

// Record type bytes of the format; shared by the reader and the writer.
enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// A string's length on the wire: seven bits a byte, low first, the top bit set while more follow (at most 5 bytes).
// The prefix goes into out; the count of its bytes is returned.
[[nodiscard]] constexpr std::size_t lengthPrefix(std::uint32_t length, std::uint8_t (&out)[5]) noexcept {
    std::size_t used = 0;
    do {
        std::uint8_t b = length & 0x7F;
        length >>= 7;
        if (length != 0) {
            b |= 0x80;
        }
        out[used++] = b;
    } while (length != 0);
    return used;
}

// Only the plain single-dimension, zero-based binary array is supported.
inline constexpr std::uint8_t kBinaryArraySingle = 0;

// Byte size of a primitive value on the wire, or 0 for types the value model does not carry.
[[nodiscard]] constexpr int primitiveSize(std::uint8_t type) noexcept {
    switch (type) {
    case 1:
        return 1; // Boolean
    case 6:
        return 8; // Double
    case 8:
        return 4; // Int32
    case 9:
        return 8; // Int64
    case 11:
        return 4; // Single
    default:
        return 0;
    }
}

} // namespace nrbf
