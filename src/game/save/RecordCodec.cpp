#include "game/save/RecordCodec.h"

#include <charconv>
#include <limits>
#include <sstream>

#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace game::record {

namespace {

std::string kindOf(const nlohmann::ordered_json& j) {
    if (j.is_number_float()) {
        return "a fractional number";
    }
    if (j.is_number()) {
        return "a whole number";
    }
    return std::string("a ") + j.type_name();
}

std::string floatText(float v) {
    char buffer[32];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), v);
    return std::string(buffer, result.ptr);
}

bool isScalar(const nlohmann::ordered_json& j) {
    return !j.is_object() && !j.is_array();
}

void print(const nlohmann::ordered_json& j, std::ostringstream& out, int depth) {
    const std::string indent(static_cast<std::size_t>(depth + 1) * 2, ' ');
    const std::string closing(static_cast<std::size_t>(depth) * 2, ' ');
    if (j.is_object()) {
        if (j.empty()) {
            out << "{}";
            return;
        }
        out << "{\n";
        bool first = true;
        for (const auto& each : j.items()) {
            out << (first ? "" : ",\n") << indent << nlohmann::ordered_json(each.key()).dump() << ": ";
            print(each.value(), out, depth + 1);
            first = false;
        }
        out << "\n" << closing << "}";
    } else if (j.is_array()) {
        bool flat = true;
        for (const auto& each : j) {
            flat = flat && isScalar(each);
        }
        if (j.empty()) {
            out << "[]";
        } else if (flat) {
            out << "[";
            for (std::size_t i = 0; i < j.size(); ++i) {
                out << (i ? ", " : "");
                print(j[i], out, depth + 1);
            }
            out << "]";
        } else {
            out << "[\n";
            for (std::size_t i = 0; i < j.size(); ++i) {
                out << (i ? ",\n" : "") << indent;
                print(j[i], out, depth + 1);
            }
            out << "\n" << closing << "]";
        }
    } else if (j.is_number_float()) {
        // Every float member went in as the exact double of a float, so narrowing is exact.
        out << floatText(static_cast<float>(j.get<double>()));
    } else {
        out << j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
}

} // namespace

std::string listClassName(std::string_view itemClass) {
    return "System.Collections.Generic.List`1[[" + std::string(itemClass) + ", " + std::string(Library) + "]]";
}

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
    values.resize(listCapacity(items.size()));
    return listObject(std::string(ArrayListName), nrbf::MemberType::ofObjectArray(),
                      nrbf::ArrayObject::objects(std::move(values)), items.size());
}

void ValueReader::fail(const std::string& path, std::string_view message) {
    throw RecordError(path + ": " + std::string(message));
}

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
    if (count < 0 || static_cast<std::size_t>(count) > slots.size()) {
        fail(path + "._size",
             "size " + std::to_string(count) + " outside its item array of " + std::to_string(slots.size()));
    }
    return {std::span<const nrbf::Value>(slots), static_cast<std::size_t>(count)};
}

nlohmann::ordered_json JsonWriter::json(float v) {
    if (std::isnan(v)) {
        return "NaN";
    }
    if (std::isinf(v)) {
        return v > 0 ? "Infinity" : "-Infinity";
    }
    return static_cast<double>(v);
}

void JsonReader::fail(const std::string& path, std::string_view expected, const nlohmann::ordered_json& found) {
    throw RecordError(path + ": expected " + std::string(expected) + ", found " + kindOf(found));
}

void JsonReader::read(const nlohmann::ordered_json& j, const std::string& path, std::int32_t& out) {
    if (j.is_number_unsigned()) {
        if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            throw RecordError(path + ": " + j.dump() + " does not fit a 32-bit integer");
        }
        out = static_cast<std::int32_t>(j.get<std::uint64_t>());
        return;
    }
    if (!j.is_number_integer()) {
        fail(path, "a whole number", j);
    }
    const std::int64_t value = j.get<std::int64_t>();
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        throw RecordError(path + ": " + j.dump() + " does not fit a 32-bit integer");
    }
    out = static_cast<std::int32_t>(value);
}

void JsonReader::read(const nlohmann::ordered_json& j, const std::string& path, float& out) {
    if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        if (text == "NaN") {
            out = std::numeric_limits<float>::quiet_NaN();
        } else if (text == "Infinity") {
            out = std::numeric_limits<float>::infinity();
        } else if (text == "-Infinity") {
            out = -std::numeric_limits<float>::infinity();
        } else {
            fail(path, "a number, \"NaN\", \"Infinity\" or \"-Infinity\"", j);
        }
        return;
    }
    if (!j.is_number()) {
        fail(path, "a number", j);
    }
    // Parse the number's own text as a float so it rounds once, straight to single precision.
    const std::string text = j.dump();
    float value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value)) {
        throw RecordError(path + ": " + text + " is not a single-precision number");
    }
    out = value;
}

void JsonReader::read(const nlohmann::ordered_json& j, const std::string& path, bool& out) {
    if (!j.is_boolean()) {
        fail(path, "true or false", j);
    }
    out = j.get<bool>();
}

void JsonReader::read(const nlohmann::ordered_json& j, const std::string& path, std::string& out) {
    if (!j.is_string()) {
        fail(path, "a text", j);
    }
    out = j.get<std::string>();
}

void JsonReader::read(const nlohmann::ordered_json& j, const std::string& path, Text& out) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string()) {
        fail(path, "a text or null", j);
    }
    out = j.get<std::string>();
}

std::shared_ptr<void> JsonReader::reference(const nlohmann::ordered_json& j, const std::string& path,
                                            std::string_view recordName) const {
    if (j.size() != 1) {
        throw RecordError(path + ": a {\"$ref\": N} object holds nothing else");
    }
    const nlohmann::ordered_json& id = j.at("$ref");
    if (!id.is_number_integer()) {
        fail(path + ".$ref", "a whole number", id);
    }
    const auto found = shared_.find(id.get<std::int64_t>());
    if (found == shared_.end()) {
        throw RecordError(path + ".$ref: " + id.dump() + " names no object with that \"$id\" before it");
    }
    if (found->second.recordName != recordName) {
        throw RecordError(path + ".$ref: " + id.dump() + " is a " + std::string(found->second.recordName) + ", not a " +
                          std::string(recordName));
    }
    return found->second.object;
}

void JsonReader::define(const nlohmann::ordered_json& id, const std::string& path, std::string_view recordName,
                        std::shared_ptr<void> object) {
    if (!id.is_number_integer()) {
        fail(path + ".$id", "a whole number", id);
    }
    if (!shared_.try_emplace(id.get<std::int64_t>(), SharedObject{recordName, std::move(object)}).second) {
        throw RecordError(path + ".$id: " + id.dump() + " is given to two objects");
    }
}

std::string printJson(const nlohmann::ordered_json& value) {
    std::ostringstream out;
    print(value, out, 0);
    return out.str();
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
