#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nrbf {

// Numbers as the format stores them in its primitive-type bytes.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// Numbers as the format stores them in its member-type bytes.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

[[nodiscard]] std::string_view primitiveTypeName(PrimitiveType type) noexcept;
[[nodiscard]] std::string_view binaryTypeName(BinaryType type) noexcept;

class Value;

// The declared type of a class member or of an array's elements.
struct MemberType {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null; // for Primitive and PrimitiveArray
    std::string className;                         // for SystemClass and Class
    std::string libraryName;                       // for Class: the library the class comes from

    [[nodiscard]] static MemberType ofPrimitive(PrimitiveType primitive);
    [[nodiscard]] static MemberType ofString();
    [[nodiscard]] static MemberType ofObject();
    [[nodiscard]] static MemberType ofSystemClass(std::string className);
    [[nodiscard]] static MemberType ofClass(std::string className, std::string libraryName);
    [[nodiscard]] static MemberType ofObjectArray();
    [[nodiscard]] static MemberType ofStringArray();
    [[nodiscard]] static MemberType ofPrimitiveArray(PrimitiveType primitive);

    [[nodiscard]] std::string describe() const;
    // Whether a non-null value may stand in a member of this type, as the reader and the writer both demand. A
    // primitive member takes none: its value lies in place, never as a record of its own.
    [[nodiscard]] bool admits(const Value& value) const;
    bool operator==(const MemberType&) const = default;
};

struct ClassObject;
struct ArrayObject;
using ClassPtr = std::shared_ptr<ClassObject>;
using ArrayPtr = std::shared_ptr<ArrayObject>;

// Thrown by the typed getters when a value is not what the caller expects. The reader and the
// writer never throw; record code that uses the getters catches this at its own boundary.
class ValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One value of the object graph. Class and array values are shared: the same object reached from
// two places is the same shared_ptr, and the writer writes it once.
class Value {
public:
    using Storage =
        std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, ClassPtr, ArrayPtr>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : storage_(v) {}
    Value(std::int32_t v) : storage_(v) {}
    Value(std::int64_t v) : storage_(v) {}
    Value(float v) : storage_(v) {}
    Value(double v) : storage_(v) {}
    Value(std::string v) : storage_(std::move(v)) {}
    Value(std::string_view v) : storage_(std::string(v)) {}
    Value(const char* v) : storage_(std::string(v)) {}
    Value(ClassPtr v);
    Value(ArrayPtr v);

    [[nodiscard]] bool isNull() const noexcept { return std::holds_alternative<std::monostate>(storage_); }
    [[nodiscard]] bool isBool() const noexcept { return std::holds_alternative<bool>(storage_); }
    [[nodiscard]] bool isInt32() const noexcept { return std::holds_alternative<std::int32_t>(storage_); }
    [[nodiscard]] bool isInt64() const noexcept { return std::holds_alternative<std::int64_t>(storage_); }
    [[nodiscard]] bool isFloat() const noexcept { return std::holds_alternative<float>(storage_); }
    [[nodiscard]] bool isDouble() const noexcept { return std::holds_alternative<double>(storage_); }
    [[nodiscard]] bool isString() const noexcept { return std::holds_alternative<std::string>(storage_); }
    [[nodiscard]] bool isClass() const noexcept { return std::holds_alternative<ClassPtr>(storage_); }
    [[nodiscard]] bool isArray() const noexcept { return std::holds_alternative<ArrayPtr>(storage_); }

    // Each throws ValueError naming what was found when the value holds another kind.
    [[nodiscard]] bool asBool() const;
    [[nodiscard]] std::int32_t asInt32() const;
    [[nodiscard]] std::int64_t asInt64() const;
    [[nodiscard]] float asFloat() const;
    [[nodiscard]] double asDouble() const;
    [[nodiscard]] const std::string& asString() const;
    // Null gives an empty optional; a null text stays distinct from an empty one.
    [[nodiscard]] std::optional<std::string> asOptionalString() const;
    // Null gives nullptr.
    [[nodiscard]] ClassPtr asClass() const;
    [[nodiscard]] ArrayPtr asArray() const;

    // "Null", "Int32", "String", "class Save", "array"...
    [[nodiscard]] std::string kindName() const;

    [[nodiscard]] const Storage& storage() const noexcept { return storage_; }

    // Deep comparison of the values; shared objects are compared by content, each pair once.
    [[nodiscard]] bool equals(const Value& other) const;

private:
    Storage storage_;
};

// An object of a class: its record metadata and one value per member, in member order.
struct ClassObject {
    std::string className;
    std::string libraryName; // empty for a system class
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;
    std::vector<Value> values;
    // Structs and enums ("Owner+Enum" with one Int32 `value__`): written inline where they are
    // held, with a fresh id each time, instead of once and referenced.
    bool valueType = false;

    [[nodiscard]] bool isSystemClass() const noexcept { return libraryName.empty(); }

    // Index of a member, or nullopt.
    [[nodiscard]] std::optional<std::size_t> indexOf(std::string_view name) const noexcept;
    [[nodiscard]] bool has(std::string_view name) const noexcept { return indexOf(name).has_value(); }
    // Throws ValueError naming the class and the member when it has no such member.
    [[nodiscard]] const Value& member(std::string_view name) const;
    [[nodiscard]] Value& member(std::string_view name);

    // Typed member getters; errors read "Save.money: expected Int32, found String".
    [[nodiscard]] bool getBool(std::string_view name) const;
    [[nodiscard]] std::int32_t getInt32(std::string_view name) const;
    [[nodiscard]] std::int64_t getInt64(std::string_view name) const;
    [[nodiscard]] float getFloat(std::string_view name) const;
    [[nodiscard]] double getDouble(std::string_view name) const;
    [[nodiscard]] std::optional<std::string> getString(std::string_view name) const;
    [[nodiscard]] ClassPtr getClass(std::string_view name) const; // nullptr for null
    [[nodiscard]] ArrayPtr getArray(std::string_view name) const; // nullptr for null
};

// Which array record carries the array.
enum class ArrayKind : std::uint8_t {
    Primitive, // ArraySinglePrimitive: element is a primitive MemberType
    Object,    // ArraySingleObject: element is Object
    String,    // ArraySingleString: element is String
    Binary,    // BinaryArray (single dimension, zero based) of any element type, e.g. `T[]` of a class
};

struct ArrayObject {
    ArrayKind kind = ArrayKind::Object;
    MemberType element = MemberType::ofObject();
    std::vector<Value> items;

    [[nodiscard]] static ArrayPtr primitive(PrimitiveType type, std::vector<Value> items);
    [[nodiscard]] static ArrayPtr objects(std::vector<Value> items);
    [[nodiscard]] static ArrayPtr strings(std::vector<Value> items);
    [[nodiscard]] static ArrayPtr binary(MemberType element, std::vector<Value> items);
};

// An enum value as the formatter writes it: a value-type class "Owner+Enum" with one Int32 `value__`.
[[nodiscard]] ClassPtr makeEnum(std::string className, std::string libraryName, std::int32_t value);

// Builds a class object member by member, in file order:
//   auto save = ClassBuilder("Save", library).addInt32("money", 0).addBool("musucEnable", true).build();
class ClassBuilder {
public:
    ClassBuilder(std::string className, std::string libraryName);

    ClassBuilder& add(std::string name, MemberType type, Value value);
    ClassBuilder& addBool(std::string name, bool value);
    ClassBuilder& addInt32(std::string name, std::int32_t value);
    ClassBuilder& addInt64(std::string name, std::int64_t value);
    ClassBuilder& addFloat(std::string name, float value);
    ClassBuilder& addDouble(std::string name, double value);
    // nullopt writes a null text.
    ClassBuilder& addString(std::string name, std::optional<std::string> value);

    // Marks the class a struct or an enum (see ClassObject::valueType).
    ClassBuilder& asValueType();

    [[nodiscard]] ClassPtr build();

private:
    ClassPtr object_;
};

} // namespace nrbf
