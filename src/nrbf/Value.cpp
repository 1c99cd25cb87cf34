/*
 * Implements an in-memory object graph: values that hold a scalar, a text, or a shared pointer to
 * a class object or an array, plus the type descriptions attached to members and elements.
 * ClassBuilder and the array factories put graphs together. Reading goes from a named getter on a
 * class object through the member lookup to a typed accessor on the value, and a mismatch on the
 * way surfaces as ValueError. Comparison walks two graphs side by side and copes with shared and
 * cyclic objects. Several functions rely on a class or array value never being built around a null
 * pointer.
 */
#include "nrbf/Value.h"

#include <bit>
#include <set>
#include <utility>

namespace nrbf {

std::string_view primitiveTypeName(PrimitiveType type) noexcept {
    switch (type) {
    case PrimitiveType::Boolean:
        return "Boolean";
    case PrimitiveType::Byte:
        return "Byte";
    case PrimitiveType::Char:
        return "Char";
    case PrimitiveType::Decimal:
        return "Decimal";
    case PrimitiveType::Double:
        return "Double";
    case PrimitiveType::Int16:
        return "Int16";
    case PrimitiveType::Int32:
        return "Int32";
    case PrimitiveType::Int64:
        return "Int64";
    case PrimitiveType::SByte:
        return "SByte";
    case PrimitiveType::Single:
        return "Single";
    case PrimitiveType::TimeSpan:
        return "TimeSpan";
    case PrimitiveType::DateTime:
        return "DateTime";
    case PrimitiveType::UInt16:
        return "UInt16";
    case PrimitiveType::UInt32:
        return "UInt32";
    case PrimitiveType::UInt64:
        return "UInt64";
    case PrimitiveType::Null:
        return "Null";
    case PrimitiveType::String:
        return "String";
    }
    // Reached for a number that matches no enumerator, such as a raw 4 cast to the type. The
    // switch has no default, so compilers that check enum switches can point out a newly added
    // enumerator that has no name here.
    return "unknown primitive";
}

std::string_view binaryTypeName(BinaryType type) noexcept {
    switch (type) {
    case BinaryType::Primitive:
        return "Primitive";
    case BinaryType::String:
        return "String";
    case BinaryType::Object:
        return "Object";
    case BinaryType::SystemClass:
        return "SystemClass";
    case BinaryType::Class:
        return "Class";
    case BinaryType::ObjectArray:
        return "ObjectArray";
    case BinaryType::StringArray:
        return "StringArray";
    case BinaryType::PrimitiveArray:
        return "PrimitiveArray";
    }
    return "unknown type";
}

// The factories leave fields that do not apply at Null or empty. The defaulted operator== compares
// all four fields, so a stray value in an unused one would make two equal types differ.
MemberType MemberType::ofPrimitive(PrimitiveType primitive) {
    return {BinaryType::Primitive, primitive, {}, {}};
}
MemberType MemberType::ofString() {
    return {BinaryType::String, PrimitiveType::Null, {}, {}};
}
MemberType MemberType::ofObject() {
    return {BinaryType::Object, PrimitiveType::Null, {}, {}};
}
MemberType MemberType::ofSystemClass(std::string className) {
    return {BinaryType::SystemClass, PrimitiveType::Null, std::move(className), {}};
}
MemberType MemberType::ofClass(std::string className, std::string libraryName) {
    return {BinaryType::Class, PrimitiveType::Null, std::move(className), std::move(libraryName)};
}
MemberType MemberType::ofObjectArray() {
    return {BinaryType::ObjectArray, PrimitiveType::Null, {}, {}};
}
MemberType MemberType::ofStringArray() {
    return {BinaryType::StringArray, PrimitiveType::Null, {}, {}};
}
MemberType MemberType::ofPrimitiveArray(PrimitiveType primitive) {
    return {BinaryType::PrimitiveArray, primitive, {}, {}};
}

// Yields "Int32" for a primitive, "Int32[]" for a primitive array and the bare class name for a
// class. The library is left out, so classes of the same name from two libraries read alike here
// although operator== tells them apart.
std::string MemberType::describe() const {
    switch (type) {
    case BinaryType::Primitive:
        return std::string(primitiveTypeName(primitive));
    case BinaryType::PrimitiveArray:
        return std::string(primitiveTypeName(primitive)) + "[]";
    case BinaryType::SystemClass:
    case BinaryType::Class:
        return className;
    default:
        return std::string(binaryTypeName(type));
    }
}

bool MemberType::admits(const Value& value) const {
    // asArray throws for anything but an array or null, so the kind is tested first. For every
    // other value the pointer stays null, and the array cases below then answer false.
    const ArrayPtr array = value.isArray() ? value.asArray() : nullptr;
    switch (type) {
    case BinaryType::String:
        return value.isString();
    case BinaryType::StringArray:
        return array && array->kind == ArrayKind::String;
    case BinaryType::ObjectArray:
        return array && array->kind == ArrayKind::Object;
    case BinaryType::PrimitiveArray:
        // The element type must match exactly: an Int32 array is refused by a member declared as a
        // Byte array. An array of kind Binary is refused as well, whatever its elements are.
        return array && array->kind == ArrayKind::Primitive && array->element.primitive == primitive;
    case BinaryType::SystemClass:
    case BinaryType::Class:
        // Only the kind of value is checked. The object's class name is not compared with the
        // declared one, and an array passes too, since a class-typed member may be declared with
        // an array type.
        return value.isClass() || value.isArray();
    case BinaryType::Primitive:
        return false;
    case BinaryType::Object:
        break;
    }
    // Only Object gets here, and it takes any value.
    return true;
}

// A null pointer leaves the storage at Null instead of holding an empty ClassPtr. isNull then
// gives the right answer, and kindName and same can dereference a held pointer without testing it.
Value::Value(ClassPtr v) {
    if (v) {
        storage_ = std::move(v);
    }
}

Value::Value(ArrayPtr v) {
    if (v) {
        storage_ = std::move(v);
    }
}

std::string Value::kindName() const {
    struct Namer {
        std::string operator()(std::monostate) const { return "Null"; }
        std::string operator()(bool) const { return "Boolean"; }
        std::string operator()(std::int32_t) const { return "Int32"; }
        std::string operator()(std::int64_t) const { return "Int64"; }
        std::string operator()(float) const { return "Single"; }
        std::string operator()(double) const { return "Double"; }
        std::string operator()(const std::string&) const { return "String"; }
        std::string operator()(const ClassPtr& c) const { return "class " + c->className; }
        std::string operator()(const ArrayPtr&) const { return "array"; }
    };
    return std::visit(Namer{}, storage_);
}

namespace {

// Matches the stored alternative exactly and converts nothing: asInt64 on a value holding an Int32
// throws "expected Int64, found Int32". The result refers into the storage, so the reference from
// asString is good only while that value lives and is not reassigned.
template <typename T> const T& expect(const Value::Storage& storage, const Value& value, const char* wanted) {
    if (const T* held = std::get_if<T>(&storage)) {
        return *held;
    }
    throw ValueError(std::string("expected ") + wanted + ", found " + value.kindName());
}

} // namespace

bool Value::asBool() const {
    return expect<bool>(storage_, *this, "Boolean");
}
std::int32_t Value::asInt32() const {
    return expect<std::int32_t>(storage_, *this, "Int32");
}
std::int64_t Value::asInt64() const {
    return expect<std::int64_t>(storage_, *this, "Int64");
}
float Value::asFloat() const {
    return expect<float>(storage_, *this, "Single");
}
double Value::asDouble() const {
    return expect<double>(storage_, *this, "Double");
}
const std::string& Value::asString() const {
    return expect<std::string>(storage_, *this, "String");
}

std::optional<std::string> Value::asOptionalString() const {
    // Null has to be caught before asString, which would throw for it.
    if (isNull()) {
        return std::nullopt;
    }
    return asString();
}

// The returned pointer shares ownership with the value, so changes made through it show everywhere
// the object is referenced.
ClassPtr Value::asClass() const {
    if (isNull()) {
        return nullptr;
    }
    return expect<ClassPtr>(storage_, *this, "a class object");
}

ArrayPtr Value::asArray() const {
    if (isNull()) {
        return nullptr;
    }
    return expect<ArrayPtr>(storage_, *this, "an array");
}

namespace {

// Pairs already compared (or being compared): shared objects are compared once, so a graph that
// reaches one object by many paths costs no more than its size.
using Compared = std::set<std::pair<const void*, const void*>>;

// Declared ahead because same and sameValues call each other to descend the graph.
bool same(const Value& a, const Value& b, Compared& compared);

bool sameValues(const std::vector<Value>& a, const std::vector<Value>& b, Compared& compared) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same(a[i], b[i], compared)) {
            return false;
        }
    }
    return true;
}

// Pairs are recorded before their contents are visited, which is what ends the walk on a cycle.
// Meeting a recorded pair again counts as equal. That is sound because a difference found anywhere
// returns false all the way up, so an assumption made too early can never turn the final result
// true.
bool same(const Value& a, const Value& b, Compared& compared) {
    const auto& x = a.storage();
    const auto& y = b.storage();
    // Different alternatives are never equal, so Int32 5 differs from Int64 5. Past this check
    // std::get on the other side cannot throw.
    if (x.index() != y.index()) {
        return false;
    }
    if (const auto* c = std::get_if<ClassPtr>(&x)) {
        const ClassObject& l = **c;
        const ClassObject& r = *std::get<ClassPtr>(y);
        if (&l == &r || !compared.emplace(&l, &r).second) {
            return true;
        }
        // Names, types and the value-type flag are compared before the values, so a mismatch in
        // the metadata avoids the recursive descent.
        return l.className == r.className && l.libraryName == r.libraryName && l.valueType == r.valueType &&
               l.memberNames == r.memberNames && l.memberTypes == r.memberTypes &&
               sameValues(l.values, r.values, compared);
    }
    if (const auto* arr = std::get_if<ArrayPtr>(&x)) {
        const ArrayObject& l = **arr;
        const ArrayObject& r = *std::get<ArrayPtr>(y);
        if (&l == &r || !compared.emplace(&l, &r).second) {
            return true;
        }
        return l.kind == r.kind && l.element == r.element && sameValues(l.items, r.items, compared);
    }
    // Bit patterns, so a NaN read from a file equals itself after a rewrite.
    if (const auto* f = std::get_if<float>(&x)) {
        // Comparing bits also separates 0.0f from -0.0f: 0x00000000 against 0x80000000.
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(y));
    }
    if (const auto* d = std::get_if<double>(&x)) {
        return std::bit_cast<std::uint64_t>(*d) == std::bit_cast<std::uint64_t>(std::get<double>(y));
    }
    // Null, Boolean, the integers and strings remain, and the variant's own comparison suits them.
    // Two Nulls are equal.
    return x == y;
}

} // namespace

bool Value::equals(const Value& other) const {
    Compared compared;
    return same(*this, other, compared);
}

// Linear search in member order; when a name occurs twice the first one wins.
std::optional<std::size_t> ClassObject::indexOf(std::string_view name) const noexcept {
    for (std::size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == name) {
            return i;
        }
    }
    return std::nullopt;
}

const Value& ClassObject::member(std::string_view name) const {
    const auto index = indexOf(name);
    // The names and values are separate public vectors, so the index is also checked against the
    // values before it is used.
    if (!index || *index >= values.size()) {
        throw ValueError(className + " has no member '" + std::string(name) + "'");
    }
    return values[*index];
}

Value& ClassObject::member(std::string_view name) {
    // as_const selects the const overload; without it this function would call itself forever.
    // Casting the const away is allowed because the object is not const here.
    return const_cast<Value&>(std::as_const(*this).member(name));
}

namespace {

template <typename Getter> auto getMember(const ClassObject& object, std::string_view name, Getter getter) {
    // The lookup stays outside the try block. Its error already names the class and member, and
    // catching it would prefix them a second time.
    const Value& value = object.member(name);
    try {
        return getter(value);
    } catch (const ValueError& error) {
        throw ValueError(object.className + "." + std::string(name) + ": " + error.what());
    }
}

} // namespace

bool ClassObject::getBool(std::string_view name) const {
    return getMember(*this, name, [](const Value& v) { return v.asBool(); });
}
std::int32_t ClassObject::getInt32(std::string_view name) const {
    return getMember(*this, name, [](const Value& v) { return v.asInt32(); });
}
std::int64_t ClassObject::getInt64(std::string_view name) const {
    return getMember(*this, name, [](const Value& v) { return v.asInt64(); });
}
float ClassObject::getFloat(std::string_view name) const {
    return getMember(*this, name, [](const Value& v) { return v.asFloat(); });
}
double ClassObject::getDouble(std::string_view name) const {
    return getMember(*this, name, [](const Value& v) { return v.asDouble(); });
}
// A null member gives nullopt, whereas a missing member still throws.
std::optional<std::string> ClassObject::getString(std::string_view name) const {
    return getMember(*this, name, [](const Value& v) { return v.asOptionalString(); });
}
ClassPtr ClassObject::getClass(std::string_view name) const {
    return getMember(*this, name, [](const Value& v) { return v.asClass(); });
}
ArrayPtr ClassObject::getArray(std::string_view name) const {
    return getMember(*this, name, [](const Value& v) { return v.asArray(); });
}

// Items are stored without being checked against the type, so the caller must pass values that fit
// it. Kind and element are set together because MemberType::admits tests both for primitive
// arrays.
ArrayPtr ArrayObject::primitive(PrimitiveType type, std::vector<Value> items) {
    auto array = std::make_shared<ArrayObject>();
    array->kind = ArrayKind::Primitive;
    array->element = MemberType::ofPrimitive(type);
    array->items = std::move(items);
    return array;
}

ArrayPtr ArrayObject::objects(std::vector<Value> items) {
    auto array = std::make_shared<ArrayObject>();
    array->kind = ArrayKind::Object;
    array->element = MemberType::ofObject();
    array->items = std::move(items);
    return array;
}

ArrayPtr ArrayObject::strings(std::vector<Value> items) {
    auto array = std::make_shared<ArrayObject>();
    array->kind = ArrayKind::String;
    // The element describes one item, hence String and not StringArray.
    array->element = MemberType::ofString();
    array->items = std::move(items);
    return array;
}

// Members declared as ObjectArray, StringArray or PrimitiveArray do not admit this kind; those
// declared as Object, SystemClass or Class do.
ArrayPtr ArrayObject::binary(MemberType element, std::vector<Value> items) {
    auto array = std::make_shared<ArrayObject>();
    array->kind = ArrayKind::Binary;
    array->element = std::move(element);
    array->items = std::move(items);
    return array;
}

// An empty library name makes the result a system class, as isSystemClass reads it.
ClassBuilder::ClassBuilder(std::string className, std::string libraryName) : object_(std::make_shared<ClassObject>()) {
    object_->className = std::move(className);
    object_->libraryName = std::move(libraryName);
}

// Pushes onto all three vectors so that one index means the same member in each. Neither a
// repeated name nor a value that disagrees with the type is rejected.
ClassBuilder& ClassBuilder::add(std::string name, MemberType type, Value value) {
    object_->memberNames.push_back(std::move(name));
    object_->memberTypes.push_back(std::move(type));
    object_->values.push_back(std::move(value));
    return *this;
}

ClassBuilder& ClassBuilder::addBool(std::string name, bool value) {
    return add(std::move(name), MemberType::ofPrimitive(PrimitiveType::Boolean), Value(value));
}
ClassBuilder& ClassBuilder::addInt32(std::string name, std::int32_t value) {
    return add(std::move(name), MemberType::ofPrimitive(PrimitiveType::Int32), Value(value));
}
ClassBuilder& ClassBuilder::addInt64(std::string name, std::int64_t value) {
    return add(std::move(name), MemberType::ofPrimitive(PrimitiveType::Int64), Value(value));
}
ClassBuilder& ClassBuilder::addFloat(std::string name, float value) {
    return add(std::move(name), MemberType::ofPrimitive(PrimitiveType::Single), Value(value));
}
ClassBuilder& ClassBuilder::addDouble(std::string name, double value) {
    return add(std::move(name), MemberType::ofPrimitive(PrimitiveType::Double), Value(value));
}
ClassBuilder& ClassBuilder::addString(std::string name, std::optional<std::string> value) {
    // A null text keeps the declared type String and only its value becomes Null.
    return add(std::move(name), MemberType::ofString(), value ? Value(std::move(*value)) : Value());
}

ClassBuilder& ClassBuilder::asValueType() {
    object_->valueType = true;
    return *this;
}

// Hands over the builder's only pointer and leaves it empty, so this must be the last call on a
// builder: adding a member afterwards would dereference null.
ClassPtr ClassBuilder::build() {
    return std::move(object_);
}

// The number can be read back with getInt32("value__"). The temporary builder lives until the end
// of the statement, by which time the result already owns the object.
ClassPtr makeEnum(std::string className, std::string libraryName, std::int32_t value) {
    return ClassBuilder(std::move(className), std::move(libraryName)).addInt32("value__", value).asValueType().build();
}

} // namespace nrbf
