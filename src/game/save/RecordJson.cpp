/*
 * Supplies the parts of the JSON codec that need no template: the readers for plain values, the
 * lookup of shared objects behind "$id" and "$ref", and the printer. Each reader checks the kind
 * of the JSON value first and throws RecordError with the member's path when it does not fit.
 * define enters an object in shared_ under its id, and reference finds it there for later holders.
 * For output, json(float) prepares the float values and printJson lays the finished tree out
 * recursively.
 */
#include "game/save/RecordJson.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace game::record {

namespace {

std::string kindOf(const nlohmann::ordered_json& j) {
    // Floats are tested first because is_number is true for them as well.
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
    // With no format given, to_chars writes the shortest text that reads back to the same float:
    // 0.1f gives 0.1 and 1.0f gives 1. Such texts fit well within 32 characters.
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), v);
    return std::string(buffer, result.ptr);
}

bool isScalar(const nlohmann::ordered_json& j) {
    return !j.is_object() && !j.is_array();
}

void print(const nlohmann::ordered_json& j, std::ostringstream& out, int depth) {
    // At depth 0 entries are indented by 2 spaces and the closing bracket by none; at depth 1, by
    // 4 and 2.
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
            // The separator goes before each entry but the first, so none trails; the key goes
            // through dump to be quoted and escaped.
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
        // With replace, invalid UTF-8 comes out as U+FFFD; by default dump would throw on it.
        out << j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
}

} // namespace

nlohmann::ordered_json JsonWriter::json(float v) {
    if (std::isnan(v)) {
        // JSON has no number for these, and the library would write null; the texts are the ones
        // JsonReader accepts for a float.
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
    // Parsed non-negative numbers are held unsigned and need their own check: 18446744073709551615
    // taken as a signed 64-bit value would be -1 and pass the range test below.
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
    // Whole numbers must pass too, since floatText writes 1.0f as 1.
    if (!j.is_number()) {
        fail(path, "a number", j);
    }
    // Parse the number's own text as a float so it rounds once, straight to single precision.
    const std::string text = j.dump();
    float value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number such as 1e40 is beyond a float and throws here instead of turning into infinity.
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
    // Null throws here, unlike in the Text overload below; this one serves the items of string
    // lists.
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
    // The table fills as members are read, in the order of T::members, so an id defined in a later
    // member, or by the object still being read, is not found.
    if (found == shared_.end()) {
        throw RecordError(path + ".$ref: " + id.dump() + " names no object with that \"$id\" before it");
    }
    // The caller casts the untyped pointer to its own record type, so this comparison is what
    // keeps the cast correct.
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
    // try_emplace keeps the first entry and reports false for a repeated id. The name is stored as
    // a view, so its text must outlive the reader, as the RecordName constants do.
    if (!shared_.try_emplace(id.get<std::int64_t>(), SharedObject{recordName, std::move(object)}).second) {
        throw RecordError(path + ".$id: " + id.dump() + " is given to two objects");
    }
}

std::string printJson(const nlohmann::ordered_json& value) {
    std::ostringstream out;
    print(value, out, 0);
    return out.str();
}

} // namespace game::record
