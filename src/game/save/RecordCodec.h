/*
 * Turns records into file bytes and back, driven by each record's members() list instead of code
 * per type. encode writes bytes directly; decode tries DirectReader first and falls back to
 * decodeGeneric, which builds an object graph with decodeGraph and walks it with ValueReader.
 * ValueWriter makes the opposite walk, from record to graph. Both walkers hand members() a small
 * visitor that picks the handling by field type, and both keep a seen_ map so that an object held
 * in several places stays one object. An instance therefore belongs to one graph.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/save/RecordReader.h"
#include "game/save/RecordTraits.h"
#include "game/save/RecordWriter.h"
#include "nrbf/Value.h"

// A record and the file's generic object graph: the graph writer and the strict reader of nrbf, for the save
// tools' checks and for reading files; writing a record goes straight to bytes (RecordWriter.h).
namespace game {
namespace record {

// Record -> object graph.
class ValueWriter {
public:
    // Builds the members in the order T::members visits them. The root itself is not entered in
    // seen_, only objects reached through a shared_ptr.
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
        // An absent vector becomes a null member that still declares its Boolean[] type; an empty
        // one becomes an array of length zero.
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
        // Takes the lists that the two overloads above do not: a non-template overload wins for
        // vectors of bool and of string, which have layouts of their own.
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
        // A second holder of the same address gets the same graph object, so the graph has one
        // object with two references instead of two copies.
        if (const auto found = seen_.find(v.get()); found != seen_.end()) {
            return found->second;
        }
        nrbf::ClassPtr object = record(*v);
        seen_.emplace(v.get(), object);
        return object;
    }

    // Chosen at compile time: items behind a shared_ptr go through seen_, while enumerations and
    // records held by value are built separately for each item.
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
        // Capacity, not size, sets the length: 5 items reserve 8 slots, and the second loop fills
        // the last 3.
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

    // Keyed by address, so the records must stay alive while the writer is in use; a reused
    // address would bring back another object's graph.
    std::unordered_map<const void*, nrbf::ClassPtr> seen_;
};

// Object graph -> record. Throws RecordError naming the member path.
class ValueReader {
public:
    // The class check comes first, so a wrong object is reported as such and not as a missing
    // member. The value starts from T's defaults and is overwritten member by member; members of
    // the object that T does not name are left unread.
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

        // Extends the path on the way down, so an error reads like "QuestData.Reward: member
        // missing". The returned reference points into the graph object and does not own it.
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

    // Kinds must match exactly: nothing is converted, so an Int32 is refused where a Single is
    // expected. out is assigned only after the check.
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
        // Null is a proper value here and stays distinct from an empty string.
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

    // What a null item does depends on Item: a shared_ptr takes it as an empty pointer, while a
    // record or enumeration held by value throws. out changes only once the whole list has been
    // read.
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
            // The map holds untyped pointers, so the class is checked again before the cast;
            // without it, an object first read as one record type could be handed out as another.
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
        // Held by value, so it bypasses seen_ and the holder gets its own copy.
        out = record<R>(*v.asClass(), path);
    }

    template <Enumeration E> void read(const nrbf::Value& v, const std::string& path, E& out) {
        // The number is not compared with the declared constants; an unlisted one is kept as it
        // is.
        out = static_cast<E>(enumValue(v, path, EnumName<E>::value));
    }

    static std::int32_t enumValue(const nrbf::Value& v, const std::string& path, std::string_view enumClass);
    // The item array of a list and its used length, checked against each other.
    static std::pair<std::span<const nrbf::Value>, std::size_t> listItems(const nrbf::Value& v, const std::string& path,
                                                                          std::string_view listClass);

    // Keys are addresses in the graph, which must outlive the reader; decodeGeneric keeps root
    // alive for this. A shared_ptr<void> made from a typed one still destroys the object as its
    // real type.
    std::unordered_map<const nrbf::ClassObject*, std::shared_ptr<void>> seen_;
};

[[nodiscard]] EncodeResult encodeGraph(const nrbf::ClassPtr& root);
// Reads the bytes with only `accepted` classes allowed and checks the root class name.
[[nodiscard]] std::pair<nrbf::Value, std::string>
decodeGraph(std::span<const std::uint8_t> bytes, const std::vector<std::string>& accepted, std::string_view rootClass);

// Straight from the record's members; the same bytes as encodeGraph(ValueWriter{}.record(value)).
template <Record T> [[nodiscard]] EncodeResult encode(const T& value) {
    return {DirectWriter{}.run(value), {}};
}

// Through the object graph and the strict reader only; names what is wrong with a file it cannot read.
template <Record T> [[nodiscard]] DecodeResult<T> decodeGeneric(std::span<const std::uint8_t> bytes) {
    static const std::vector<std::string> accepted = acceptedClasses<T>();
    auto [root, error] = decodeGraph(bytes, accepted, T::RecordName);
    // An empty text is the sign of success, and only then is root known to be a class.
    if (!error.empty()) {
        return {std::nullopt, std::move(error)};
    }
    // Errors found in the graph leave as text, so callers handle a bad file in one way. Only these
    // two types are turned into text; others, such as a failed allocation, pass through.
    try {
        ValueReader reader;
        return {reader.record<T>(*root.asClass(), std::string(T::RecordName)), {}};
    } catch (const RecordError& e) {
        return {std::nullopt, e.what()};
    } catch (const nrbf::ValueError& e) {
        return {std::nullopt, e.what()};
    }
}

// A file in the known layout is read straight into the record; any other goes through the generic reader, which
// reads it or says why not.
template <Record T> [[nodiscard]] DecodeResult<T> decode(std::span<const std::uint8_t> bytes) {
    // The direct reader gives no reason when it returns nothing, so the error text comes from the
    // generic pass over the same bytes.
    if (std::optional<T> known = DirectReader(bytes).run<T>()) {
        return {std::move(known), {}};
    }
    return decodeGeneric<T>(bytes);
}

} // namespace record
} // namespace game
