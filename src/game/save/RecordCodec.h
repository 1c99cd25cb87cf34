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

#include <nlohmann/json.hpp>

#include "nrbf/Value.h"

// The progress records are plain structs that list their members once, in file order:
//
//   static constexpr std::string_view RecordName = "Save";
//   template <class Self, class V> static void members(Self& self, V& v) { v("money", self.money); ... }
//
// The visitors below turn that one list into the file's object graph, back, and to and from JSON, so the
// member order, the member types and the names cannot drift apart between the four directions.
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

// Record -> object graph.
class ValueWriter {
public:
    template <Record T> [[nodiscard]] nrbf::ClassPtr record(const T& value) {
        nrbf::ClassBuilder builder{std::string(T::RecordName), std::string(Library)};
        Sink sink{*this, builder};
        T::members(value, sink);
        return builder.build();
    }

private:
    struct Sink {
        ValueWriter& writer;
        nrbf::ClassBuilder& builder;

        void operator()(std::string name, std::int32_t v) { builder.addInt32(std::move(name), v); }
        void operator()(std::string name, float v) { builder.addFloat(std::move(name), v); }
        void operator()(std::string name, bool v) { builder.addBool(std::move(name), v); }
        void operator()(std::string name, const Text& v) { builder.addString(std::move(name), v); }
        void operator()(std::string name, const std::optional<std::vector<bool>>& v) {
            nrbf::Value array;
            if (v) {
                std::vector<nrbf::Value> items(v->begin(), v->end());
                array = nrbf::ArrayObject::primitive(nrbf::PrimitiveType::Boolean, std::move(items));
            }
            builder.add(std::move(name), nrbf::MemberType::ofPrimitiveArray(nrbf::PrimitiveType::Boolean), array);
        }
        void operator()(std::string name, const std::optional<std::vector<std::string>>& v) {
            builder.add(std::move(name), nrbf::MemberType::ofSystemClass(std::string(ArrayListName)),
                        v ? nrbf::Value(writer.arrayList(*v)) : nrbf::Value());
        }
        template <class Item> void operator()(std::string name, const std::optional<std::vector<Item>>& v) {
            builder.add(std::move(name), nrbf::MemberType::ofSystemClass(listClassName(itemClassName<Item>())),
                        v ? nrbf::Value(writer.list(*v)) : nrbf::Value());
        }
        template <Record R> void operator()(std::string name, const std::shared_ptr<R>& v) {
            builder.add(std::move(name), nrbf::MemberType::ofClass(std::string(R::RecordName), std::string(Library)),
                        writer.shared(v));
        }
        template <Enumeration E> void operator()(std::string name, E v) {
            builder.add(std::move(name),
                        nrbf::MemberType::ofClass(std::string(EnumName<E>::value), std::string(Library)),
                        enumRecord(v));
        }
    };

    // Enumerations are value types: the platform writes each one inline where it is held.
    template <Enumeration E> static nrbf::ClassPtr enumRecord(E v) {
        return nrbf::makeEnum(std::string(EnumName<E>::value), std::string(Library), static_cast<std::int32_t>(v));
    }

    template <Record R> nrbf::Value shared(const std::shared_ptr<R>& v) {
        if (!v) {
            return {};
        }
        if (const auto found = seen_.find(v.get()); found != seen_.end()) {
            return found->second;
        }
        nrbf::ClassPtr object = record(*v);
        seen_.emplace(v.get(), object);
        return object;
    }

    template <class Item> nrbf::Value item(const Item& v) {
        if constexpr (IsSharedPtr<Item>::value) {
            return shared(v);
        } else if constexpr (Enumeration<Item>) {
            return enumRecord(v);
        } else {
            return record(v);
        }
    }

    static nrbf::ClassPtr listObject(std::string className, nrbf::MemberType itemsType, nrbf::ArrayPtr items,
                                     std::size_t size);
    nrbf::ClassPtr arrayList(const std::vector<std::string>& items);

    template <class Item> nrbf::ClassPtr list(const std::vector<Item>& items) {
        const std::string itemClass = itemClassName<Item>();
        std::vector<nrbf::Value> values;
        values.reserve(listCapacity(items.size()));
        for (const Item& each : items) {
            values.push_back(item(each));
        }
        // Unused slots of a value-type array hold zero values; of a reference-type array, nulls.
        while (values.size() < listCapacity(items.size())) {
            if constexpr (Enumeration<Item>) {
                values.emplace_back(enumRecord(Item{}));
            } else {
                values.emplace_back();
            }
        }
        auto array =
            nrbf::ArrayObject::binary(nrbf::MemberType::ofClass(itemClass, std::string(Library)), std::move(values));
        return listObject(listClassName(itemClass), nrbf::MemberType::ofClass(itemClass + "[]", std::string(Library)),
                          std::move(array), items.size());
    }

    std::unordered_map<const void*, nrbf::ClassPtr> seen_;
};

// Object graph -> record. Throws RecordError naming the member path.
class ValueReader {
public:
    template <Record T> [[nodiscard]] T record(const nrbf::ClassObject& object, const std::string& path) {
        expectClass(object, T::RecordName, path);
        T value{};
        Source source{*this, object, path};
        T::members(value, source);
        return value;
    }

    [[noreturn]] static void fail(const std::string& path, std::string_view message);

private:
    struct Source {
        ValueReader& reader;
        const nrbf::ClassObject& object;
        const std::string& path;

        [[nodiscard]] std::pair<const nrbf::Value&, std::string> member(std::string_view name) const {
            std::string where = path + "." + std::string(name);
            const auto index = object.indexOf(name);
            if (!index || *index >= object.values.size()) {
                fail(where, "member missing");
            }
            return {object.values[*index], std::move(where)};
        }

        template <class M> void operator()(std::string_view name, M& out) const {
            auto [value, where] = member(name);
            reader.read(value, where, out);
        }
    };

    static void expectClass(const nrbf::ClassObject& object, std::string_view className, const std::string& path);
    static void wrongKind(const nrbf::Value& value, const std::string& path, std::string_view expected);

    void read(const nrbf::Value& v, const std::string& path, std::int32_t& out) {
        if (!v.isInt32()) {
            wrongKind(v, path, "Int32");
        }
        out = v.asInt32();
    }
    void read(const nrbf::Value& v, const std::string& path, float& out) {
        if (!v.isFloat()) {
            wrongKind(v, path, "Single");
        }
        out = v.asFloat();
    }
    void read(const nrbf::Value& v, const std::string& path, bool& out) {
        if (!v.isBool()) {
            wrongKind(v, path, "Boolean");
        }
        out = v.asBool();
    }
    void read(const nrbf::Value& v, const std::string& path, Text& out) {
        if (v.isNull()) {
            out.reset();
            return;
        }
        if (!v.isString()) {
            wrongKind(v, path, "String");
        }
        out = v.asString();
    }
    void read(const nrbf::Value& v, const std::string& path, std::optional<std::vector<bool>>& out);
    void read(const nrbf::Value& v, const std::string& path, std::optional<std::vector<std::string>>& out);

    template <class Item>
    void read(const nrbf::Value& v, const std::string& path, std::optional<std::vector<Item>>& out) {
        if (v.isNull()) {
            out.reset();
            return;
        }
        const auto [items, size] = listItems(v, path, listClassName(itemClassName<Item>()));
        std::vector<Item> result;
        result.reserve(size);
        for (std::size_t i = 0; i < size; ++i) {
            Item each{};
            read(items[i], path + "[" + std::to_string(i) + "]", each);
            result.push_back(std::move(each));
        }
        out = std::move(result);
    }

    template <Record R> void read(const nrbf::Value& v, const std::string& path, std::shared_ptr<R>& out) {
        if (v.isNull()) {
            out.reset();
            return;
        }
        if (!v.isClass()) {
            wrongKind(v, path, R::RecordName);
        }
        const nrbf::ClassPtr object = v.asClass();
        if (const auto found = seen_.find(object.get()); found != seen_.end()) {
            expectClass(*object, R::RecordName, path);
            out = std::static_pointer_cast<R>(found->second);
            return;
        }
        out = std::make_shared<R>(record<R>(*object, path));
        seen_.emplace(object.get(), out);
    }

    template <Record R> void read(const nrbf::Value& v, const std::string& path, R& out) {
        if (!v.isClass()) {
            wrongKind(v, path, R::RecordName);
        }
        out = record<R>(*v.asClass(), path);
    }

    template <Enumeration E> void read(const nrbf::Value& v, const std::string& path, E& out) {
        out = static_cast<E>(enumValue(v, path, EnumName<E>::value));
    }

    static std::int32_t enumValue(const nrbf::Value& v, const std::string& path, std::string_view enumClass);
    // The item array of a list and its used length, checked against each other.
    static std::pair<std::span<const nrbf::Value>, std::size_t> listItems(const nrbf::Value& v, const std::string& path,
                                                                          std::string_view listClass);

    std::unordered_map<const nrbf::ClassObject*, std::shared_ptr<void>> seen_;
};

// Record -> JSON. Floats are stored as the exact double of the float (the printer writes them back as
// the shortest float text); non-finite floats become the texts "NaN", "Infinity", "-Infinity".
// An object held in more than one place is written in full once, with "$id": N as its first key, and as
// {"$ref": N} wherever it is held again, so the sharing survives a trip through the JSON.
class JsonWriter {
public:
    template <Record T> [[nodiscard]] nlohmann::ordered_json root(const T& value) {
        HolderCounter{holders_}.visit(value);
        return record(value);
    }

private:
    template <Record T> nlohmann::ordered_json record(const T& value) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        Sink sink{*this, out};
        T::members(value, sink);
        return out;
    }

    struct Sink {
        JsonWriter& writer;
        nlohmann::ordered_json& out;
        template <class M> void operator()(std::string_view name, const M& v) {
            out[std::string(name)] = writer.json(v);
        }
    };

    // Counts the holders of every shared object, in the order the JSON is written.
    struct HolderCounter {
        std::unordered_map<const void*, std::size_t>& holders;
        template <Record R> void visit(const R& v) { R::members(v, *this); }
        template <class M> void operator()(std::string_view, const M& v) { count(v); }
        template <class M> void count(const M&) {}
        template <Record R> void count(const R& v) { visit(v); }
        template <Record R> void count(const std::shared_ptr<R>& v) {
            if (v && ++holders[v.get()] == 1) {
                visit(*v);
            }
        }
        template <class Item> void count(const std::optional<std::vector<Item>>& v) {
            if (v) {
                for (const auto& each : *v) {
                    count(static_cast<const Item&>(each));
                }
            }
        }
    };

    static nlohmann::ordered_json json(std::int32_t v) { return v; }
    static nlohmann::ordered_json json(bool v) { return v; }
    static nlohmann::ordered_json json(float v);
    static nlohmann::ordered_json json(const std::string& v) { return v; }
    static nlohmann::ordered_json json(const Text& v) { return v ? nlohmann::ordered_json(*v) : nullptr; }
    template <Enumeration E> static nlohmann::ordered_json json(E v) { return static_cast<std::int32_t>(v); }
    template <Record R> nlohmann::ordered_json json(const R& v) { return record(v); }
    template <Record R> nlohmann::ordered_json json(const std::shared_ptr<R>& v) {
        if (!v) {
            return nullptr;
        }
        const auto held = holders_.find(v.get());
        if (held == holders_.end() || held->second < 2) {
            return record(*v);
        }
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        if (const auto known = ids_.find(v.get()); known != ids_.end()) {
            out["$ref"] = known->second;
            return out;
        }
        const auto id = static_cast<std::int64_t>(ids_.size()) + 1;
        ids_.emplace(v.get(), id);
        out["$id"] = id;
        nlohmann::ordered_json members = record(*v);
        for (auto& each : members.items()) {
            out[each.key()] = std::move(each.value());
        }
        return out;
    }
    template <class Item> nlohmann::ordered_json json(const std::optional<std::vector<Item>>& v) {
        if (!v) {
            return nullptr;
        }
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const auto& each : *v) {
            array.push_back(json(static_cast<const Item&>(each)));
        }
        return array;
    }

    std::unordered_map<const void*, std::size_t> holders_;
    std::unordered_map<const void*, std::int64_t> ids_;
};

// JSON -> record. Members the JSON leaves out keep the record's defaults; unknown members and wrong kinds
// throw RecordError naming the path. {"$ref": N} is the object that an earlier "$id": N introduced.
class JsonReader {
public:
    // `ignored` lists keys of this object that are not members ("$record" at the root).
    template <Record T>
    [[nodiscard]] T record(const nlohmann::ordered_json& object, const std::string& path,
                           std::span<const std::string_view> ignored = {}) {
        if (!object.is_object()) {
            fail(path, "expected an object of " + std::string(T::RecordName), object);
        }
        T value{};
        std::unordered_set<std::string_view> known(ignored.begin(), ignored.end());
        Source source{*this, object, path, known};
        T::members(value, source);
        for (const auto& each : object.items()) {
            if (!known.contains(each.key())) {
                throw RecordError(path + "." + each.key() + ": not a member of " + std::string(T::RecordName));
            }
        }
        return value;
    }

    [[noreturn]] static void fail(const std::string& path, std::string_view expected,
                                  const nlohmann::ordered_json& found);

private:
    struct Source {
        JsonReader& reader;
        const nlohmann::ordered_json& object;
        const std::string& path;
        std::unordered_set<std::string_view>& known;

        template <class M> void operator()(std::string_view name, M& out) const {
            known.insert(name);
            const auto found = object.find(name);
            if (found != object.end()) {
                reader.read(*found, path + "." + std::string(name), out);
            }
        }
    };

    struct SharedObject {
        std::string_view recordName;
        std::shared_ptr<void> object;
    };

    static void read(const nlohmann::ordered_json& j, const std::string& path, std::int32_t& out);
    static void read(const nlohmann::ordered_json& j, const std::string& path, float& out);
    static void read(const nlohmann::ordered_json& j, const std::string& path, bool& out);
    static void read(const nlohmann::ordered_json& j, const std::string& path, std::string& out);
    static void read(const nlohmann::ordered_json& j, const std::string& path, Text& out);

    template <Enumeration E> static void read(const nlohmann::ordered_json& j, const std::string& path, E& out) {
        std::int32_t value = 0;
        read(j, path, value);
        out = static_cast<E>(value);
    }
    template <Record R> void read(const nlohmann::ordered_json& j, const std::string& path, R& out) {
        out = record<R>(j, path);
    }
    template <Record R> void read(const nlohmann::ordered_json& j, const std::string& path, std::shared_ptr<R>& out) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        if (j.is_object() && j.contains("$ref")) {
            out = std::static_pointer_cast<R>(reference(j, path, R::RecordName));
            return;
        }
        static constexpr std::string_view idKey[] = {"$id"};
        const bool named = j.is_object() && j.contains("$id");
        const auto ignored = named ? std::span<const std::string_view>(idKey) : std::span<const std::string_view>();
        out = std::make_shared<R>(record<R>(j, path, ignored));
        if (named) {
            define(j.at("$id"), path, R::RecordName, out);
        }
    }
    template <class Item>
    void read(const nlohmann::ordered_json& j, const std::string& path, std::optional<std::vector<Item>>& out) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        if (!j.is_array()) {
            fail(path, "an array or null", j);
        }
        std::vector<Item> result;
        result.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            Item each{};
            read(j[i], path + "[" + std::to_string(i) + "]", each);
            result.push_back(std::move(each));
        }
        out = std::move(result);
    }

    [[nodiscard]] std::shared_ptr<void> reference(const nlohmann::ordered_json& j, const std::string& path,
                                                  std::string_view recordName) const;
    void define(const nlohmann::ordered_json& id, const std::string& path, std::string_view recordName,
                std::shared_ptr<void> object);

    std::unordered_map<std::int64_t, SharedObject> shared_;
};

// Prints JSON with two-space indentation, arrays of plain values on one line, and floats as the shortest
// text that reads back to the same single-precision value.
[[nodiscard]] std::string printJson(const nlohmann::ordered_json& value);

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

[[nodiscard]] EncodeResult encodeGraph(const nrbf::ClassPtr& root);
// Reads the bytes with only `accepted` classes allowed and checks the root class name.
[[nodiscard]] std::pair<nrbf::Value, std::string>
decodeGraph(std::span<const std::uint8_t> bytes, const std::vector<std::string>& accepted, std::string_view rootClass);

template <Record T> [[nodiscard]] EncodeResult encode(const T& value) {
    ValueWriter writer;
    return encodeGraph(writer.record(value));
}

template <Record T> [[nodiscard]] DecodeResult<T> decode(std::span<const std::uint8_t> bytes) {
    static const std::vector<std::string> accepted = acceptedClasses<T>();
    auto [root, error] = decodeGraph(bytes, accepted, T::RecordName);
    if (!error.empty()) {
        return {std::nullopt, std::move(error)};
    }
    try {
        ValueReader reader;
        return {reader.record<T>(*root.asClass(), std::string(T::RecordName)), {}};
    } catch (const RecordError& e) {
        return {std::nullopt, e.what()};
    } catch (const nrbf::ValueError& e) {
        return {std::nullopt, e.what()};
    }
}

template <Record T> [[nodiscard]] nlohmann::ordered_json toJson(const T& value) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["$record"] = std::string(T::RecordName);
    nlohmann::ordered_json members = JsonWriter{}.root(value);
    for (auto& each : members.items()) {
        out[each.key()] = std::move(each.value());
    }
    return out;
}

// Throws RecordError.
template <Record T> [[nodiscard]] T fromJson(const nlohmann::ordered_json& object) {
    static constexpr std::string_view ignored[] = {"$record"};
    return JsonReader{}.record<T>(object, std::string(T::RecordName), ignored);
}

} // namespace record
} // namespace game
