/*
 * Holds the parts of the record codec that do not depend on a record's type: list layout for
 * writing, strict checks for reading, and the passage between bytes and object graph. The header's
 * templates call down into it: ValueWriter builds its lists through listCapacity and listObject,
 * ValueReader takes them apart through listItems. Mismatches met by ValueReader are thrown as
 * RecordError, while encodeGraph and decodeGraph hand back an error text beside an empty result.
 * The name table in classIndex is the only state kept between calls.
 */
#include "game/save/RecordCodec.h"

#include <algorithm>
#include <mutex>

#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace game::record {

// The platform's name for a generic list, with the item class and its library in double brackets.
// Reading compares the whole string, so spacing and brackets count.
std::string listClassName(std::string_view itemClass) {
    return "System.Collections.Generic.List`1[[" + std::string(itemClass) + ", " + std::string(Library) + "]]";
}

// Follows the growth of the platform's list, which starts at 4 slots and doubles: sizes 1 to 4
// give 4, 5 gives 8, 9 gives 16, and an empty list has no slots.
std::size_t listCapacity(std::size_t size) noexcept {
    if (size == 0) {
        return 0;
    }
    std::size_t capacity = 4;
    while (capacity < size) {
        capacity *= 2;
    }
    return capacity;
}

std::size_t classIndex(std::string_view className) {
    // Asked once per header, as each header is built; the headers of two threads may be built at once.
    static std::mutex guard;
    static std::vector<std::string> names;
    // The lock spans both search and append; otherwise two threads asking for the same new name
    // could each add it and get different numbers.
    const std::lock_guard lock(guard);
    const auto found = std::find(names.begin(), names.end(), className);
    if (found != names.end()) {
        return static_cast<std::size_t>(found - names.begin());
    }
    // Names are never removed, so an index holds for the life of the process, but it follows the
    // order of first requests and can differ between runs.
    names.emplace_back(className);
    return names.size() - 1;
}

nrbf::ClassPtr ValueWriter::listObject(std::string className, nrbf::MemberType itemsType, nrbf::ArrayPtr items,
                                       std::size_t size) {
    // A list built by adding its items one at a time has been changed once per item.
    const auto count = static_cast<std::int32_t>(size);
    return nrbf::ClassBuilder(std::move(className), "")
        .add("_items", std::move(itemsType), std::move(items))
        .addInt32("_size", count)
        .addInt32("_version", count)
        .build();
}

nrbf::ClassPtr ValueWriter::arrayList(const std::vector<std::string>& items) {
    std::vector<nrbf::Value> values(items.begin(), items.end());
    // The added slots are null values: 5 strings give 8 slots, the last three null, while _size
    // stays 5.
    values.resize(listCapacity(items.size()));
    return listObject(std::string(ArrayListName), nrbf::MemberType::ofObjectArray(),
                      nrbf::ArrayObject::objects(std::move(values)), items.size());
}

void ValueReader::fail(const std::string& path, std::string_view message) {
    throw RecordError(path + ": " + std::string(message));
}

// Ends in the throw inside fail, so callers may use the value as the expected kind straight after
// their check.
void ValueReader::wrongKind(const nrbf::Value& value, const std::string& path, std::string_view expected) {
    fail(path, "expected " + std::string(expected) + ", found " + value.kindName());
}

void ValueReader::expectClass(const nrbf::ClassObject& object, std::string_view className, const std::string& path) {
    if (object.className != className || object.libraryName != Library) {
        fail(path, "expected class " + std::string(className) + ", found class " + object.className +
                       (object.libraryName.empty() ? std::string() : " of " + object.libraryName));
    }
}

void ValueReader::read(const nrbf::Value& v, const std::string& path, std::optional<std::vector<bool>>& out) {
    if (v.isNull()) {
        out.reset();
        return;
    }
    if (!v.isArray()) {
        wrongKind(v, path, "Boolean[]");
    }
    const nrbf::ArrayObject& array = *v.asArray();
    // Filled apart from out, so a bad element throws with the caller's value unchanged.
    std::vector<bool> result;
    result.reserve(array.items.size());
    for (std::size_t i = 0; i < array.items.size(); ++i) {
        if (!array.items[i].isBool()) {
            wrongKind(array.items[i], path + "[" + std::to_string(i) + "]", "Boolean");
        }
        result.push_back(array.items[i].asBool());
    }
    out = std::move(result);
}

void ValueReader::read(const nrbf::Value& v, const std::string& path, std::optional<std::vector<std::string>>& out) {
    if (v.isNull()) {
        out.reset();
        return;
    }
    const auto [items, size] = listItems(v, path, ArrayListName);
    std::vector<std::string> result;
    result.reserve(size);
    // Stops at the used length; the spare slots after it may hold nulls, which would fail the
    // String check.
    for (std::size_t i = 0; i < size; ++i) {
        if (!items[i].isString()) {
            wrongKind(items[i], path + "[" + std::to_string(i) + "]", "String");
        }
        result.push_back(items[i].asString());
    }
    out = std::move(result);
}

std::int32_t ValueReader::enumValue(const nrbf::Value& v, const std::string& path, std::string_view enumClass) {
    if (!v.isClass()) {
        wrongKind(v, path, enumClass);
    }
    const nrbf::ClassObject& object = *v.asClass();
    expectClass(object, enumClass, path);
    const auto index = object.indexOf("value__");
    // The index is checked against the values too, so an object with fewer values than names gives
    // an error and not a read past the end.
    if (!index || *index >= object.values.size() || !object.values[*index].isInt32()) {
        fail(path, "enumeration " + std::string(enumClass) + " without an Int32 value__");
    }
    return object.values[*index].asInt32();
}

std::pair<std::span<const nrbf::Value>, std::size_t>
ValueReader::listItems(const nrbf::Value& v, const std::string& path, std::string_view listClass) {
    if (!v.isClass()) {
        wrongKind(v, path, listClass);
    }
    const nrbf::ClassObject& list = *v.asClass();
    // Lists are system classes and carry no library name, the reverse of expectClass, which
    // demands Library.
    if (list.className != listClass || !list.libraryName.empty()) {
        fail(path, "expected " + std::string(listClass) + ", found class " + list.className);
    }
    const auto itemsAt = list.indexOf("_items");
    const auto sizeAt = list.indexOf("_size");
    if (!itemsAt || !sizeAt || *itemsAt >= list.values.size() || *sizeAt >= list.values.size()) {
        fail(path, "list without _items and _size");
    }
    const nrbf::Value& items = list.values[*itemsAt];
    const nrbf::Value& size = list.values[*sizeAt];
    if (!items.isArray()) {
        wrongKind(items, path + "._items", "array");
    }
    if (!size.isInt32()) {
        wrongKind(size, path + "._size", "Int32");
    }
    const std::vector<nrbf::Value>& slots = items.asArray()->items;
    const std::int32_t count = size.asInt32();
    // Spare slots are normal, so 5 of 8 passes; 9 of 8 or a negative count throws here, before a
    // caller indexes by it.
    if (count < 0 || static_cast<std::size_t>(count) > slots.size()) {
        fail(path + "._size",
             "size " + std::to_string(count) + " outside its item array of " + std::to_string(slots.size()));
    }
    // The span points into the graph's own array and is valid only while the graph lives.
    return {std::span<const nrbf::Value>(slots), static_cast<std::size_t>(count)};
}

EncodeResult encodeGraph(const nrbf::ClassPtr& root) {
    nrbf::WriteResult written = nrbf::write(nrbf::Value(root));
    if (!written.ok()) {
        return {{}, written.error};
    }
    return {std::move(written.bytes), {}};
}

std::pair<nrbf::Value, std::string> decodeGraph(std::span<const std::uint8_t> bytes,
                                                const std::vector<std::string>& accepted, std::string_view rootClass) {
    nrbf::ReadOptions options;
    options.acceptedClasses = accepted;
    nrbf::ReadResult result = nrbf::read(bytes, options);
    if (!result.ok()) {
        // An empty second half means success; each failure returns a null value with a text.
        return {{}, result.error + " (at byte " + std::to_string(result.offset) + ")"};
    }
    if (!result.root.isClass()) {
        return {{}, "the file holds " + result.root.kindName() + ", not a " + std::string(rootClass) + " record"};
    }
    const nrbf::ClassObject& root = *result.root.asClass();
    if (root.className != rootClass || root.libraryName != Library) {
        return {{}, "the file holds a " + root.className + " record, not a " + std::string(rootClass) + " record"};
    }
    return {std::move(result.root), {}};
}

} // namespace game::record
