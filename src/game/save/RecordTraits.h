#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// The progress records are plain structs that list their members once, in file order:
//
//   static constexpr std::string_view RecordName = "Save";
//   template <class Self, class V> static void members(Self& self, V& v) { v("money", self.money); ... }
//
// The codecs (RecordWriter.h: straight to bytes; RecordCodec.h: the object graph and back; RecordJson.h: to and
// from JSON) all read that one list, so the member order, the member types and the names cannot drift apart.
//
// C++ type of a member -> how the file holds it:
//   std::int32_t, float, bool                 Int32, Single, Boolean primitives
//   Text                                      string record or null
//   std::optional<std::vector<bool>>          Boolean[] or null
//   std::optional<std::vector<std::string>>   System.Collections.ArrayList of strings, or null
//   std::optional<std::vector<Record>>        List`1[[Record]] whose items are never null
//   std::optional<std::vector<shared_ptr<R>>> List`1[[R]] whose items may be null
//   std::optional<std::vector<Enum>>          List`1[[Owner+Enum]]
//   std::shared_ptr<Record>                   class record or null; shared objects stay shared
//   Enum (with EnumName<Enum>)                class record "Owner+Enum" with one Int32 value__, inline
namespace game {

using Text = std::optional<std::string>;

// Name of the class record that carries an enumeration; specialised beside each enumeration.
template <class E> struct EnumName;

namespace record {

inline constexpr std::string_view Library = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view ArrayListName = "System.Collections.ArrayList";

// "System.Collections.Generic.List`1[[Item, <library>]]"
[[nodiscard]] std::string listClassName(std::string_view itemClass);
// Item-array length of a list grown one item at a time from empty, as the platform's lists grow.
[[nodiscard]] std::size_t listCapacity(std::size_t size) noexcept;
// A small number per class name, the same for every header of that class in the process (the codecs keep what they
// know of a class in arrays indexed by it).
[[nodiscard]] std::size_t classIndex(std::string_view className);

// A member that is missing, of the wrong kind or out of range; `what` reads "Save.money: expected Int32, found String".
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
concept Record = requires {
    T::RecordName;
};
template <class T>
concept Enumeration = std::is_enum_v<T> && requires {
    EnumName<T>::value;
};

template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type { using element = T; };

// The file class of a list item.
template <class T> [[nodiscard]] std::string itemClassName() {
    if constexpr (IsSharedPtr<T>::value) {
        return std::string(IsSharedPtr<T>::element::RecordName);
    } else if constexpr (Enumeration<T>) {
        return std::string(EnumName<T>::value);
    } else {
        return std::string(T::RecordName);
    }
}

// Class names a record of type T may bring into its file (itself, its lists, its nested records, its enums).
class ClassNameCollector {
public:
    template <Record T> void collect() {
        if (!names_.insert(std::string(T::RecordName)).second) {
            return;
        }
        const T sample{};
        T::members(sample, *this);
    }
    [[nodiscard]] std::vector<std::string> names() const { return {names_.begin(), names_.end()}; }

    template <class M> void operator()(std::string_view, const M&) {
        if constexpr (Enumeration<M>) {
            names_.insert(std::string(EnumName<M>::value));
        } else if constexpr (IsSharedPtr<M>::value) {
            collect<typename IsSharedPtr<M>::element>();
        } else if constexpr (std::is_same_v<M, std::optional<std::vector<std::string>>>) {
            names_.insert(std::string(ArrayListName));
        } else if constexpr (requires { typename M::value_type::value_type; } &&
                             !std::is_same_v<M, std::optional<std::vector<bool>>> && !std::is_same_v<M, Text>) {
            using Item = typename M::value_type::value_type;
            names_.insert(listClassName(itemClassName<Item>()));
            if constexpr (IsSharedPtr<Item>::value) {
                collect<typename IsSharedPtr<Item>::element>();
            } else if constexpr (Enumeration<Item>) {
                names_.insert(std::string(EnumName<Item>::value));
            } else {
                collect<Item>();
            }
        }
    }

private:
    std::unordered_set<std::string> names_;
};

template <Record T> [[nodiscard]] std::vector<std::string> acceptedClasses() {
    ClassNameCollector collector;
    collector.collect<T>();
    return collector.names();
}

// Any record T -> file bytes; error text on failure.
struct EncodeResult {
    std::vector<std::uint8_t> bytes;
    std::string error;
    [[nodiscard]] bool ok() const noexcept { return error.empty(); }
};

template <class T> struct DecodeResult {
    std::optional<T> value;
    std::string error; // names the member path or the byte offset
    [[nodiscard]] bool ok() const noexcept { return value.has_value(); }
};

} // namespace record
} // namespace game
