/*
 * Turns a graph of values into one binary stream, or into an error message with no bytes. The root
 * is written first; a class or array met inside it becomes a reference and is queued, and run()
 * drains the queue until no object adds another. Texts and boxed primitives go in place, as do
 * structs outside plain object slots. One counter feeds the ids of objects, texts, structs and
 * libraries, so the order of the calls that draw from it decides the bytes.
 */
#include "nrbf/Writer.h"

#include <bit>
#include <deque>
#include <map>
#include <unordered_map>
#include <utility>

#include "nrbf/Format.h"

namespace nrbf {

namespace {

struct WriteFailure {
    std::string message;
};

// Identity of an object for the id table: a class or array by address, a text by its value
// (texts are shared by value, see WriteOptions).
struct Key {
    // In a key passed to lookup() one pointer is set and the other null; a text key never equals
    // an object key.
    const void* object = nullptr;
    const std::string* text = nullptr;

    bool operator==(const Key& other) const {
        if (text || other.text) {
            return text && other.text && *text == *other.text;
        }
        return object == other.object;
    }
};

// Serves a single run: counter, id tables and output carry over between records, and run() moves
// the output away.
class Emitter {
public:
    explicit Emitter(const WriteOptions& options) : options_(options) {}

    std::vector<std::uint8_t> run(const Value& root) {
        // The root is looked up before anything else, so it takes id 1, and an object further down
        // that points back to it finds that id.
        std::int32_t rootId = 0;
        if (const auto c = root.isClass() ? root.asClass() : nullptr) {
            rootId = lookup(Key{c.get(), nullptr}).first;
        } else if (const auto a = root.isArray() ? root.asArray() : nullptr) {
            rootId = lookup(Key{a.get(), nullptr}).first;
        } else {
            fail("the root must be a class or an array, not " + root.kindName());
        }
        byte(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
        int32(rootId);
        int32(-1);
        int32(1);
        int32(0);

        writeObject(root, rootId);
        while (!pending_.empty()) {
            auto [value, id] = std::move(pending_.front());
            pending_.pop_front();
            writeObject(value, id);
        }
        byte(static_cast<std::uint8_t>(RecordType::MessageEnd));
        return std::move(out_);
    }

private:
    [[noreturn]] static void fail(std::string message) { throw WriteFailure{std::move(message)}; }

    void byte(std::uint8_t b) { out_.push_back(b); }

    // Low byte first, so 300 (0x012C) goes out as 2C 01 00 00. Going through an unsigned type of
    // the same size keeps a float's bit pattern; a type that is neither 4 nor 8 bytes wide does
    // not compile.
    template <typename T> void little(T value) {
        std::uint64_t bits = 0;
        if constexpr (sizeof(T) == 4) {
            bits = std::bit_cast<std::uint32_t>(value);
        } else {
            bits = std::bit_cast<std::uint64_t>(value);
        }
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        }
    }

    void int32(std::int32_t value) { little(value); }

    void text(const std::string& s) {
        std::uint8_t prefix[5];
        const std::size_t used = lengthPrefix(static_cast<std::uint32_t>(s.size()), prefix);
        out_.insert(out_.end(), prefix, prefix + used);
        out_.insert(out_.end(), s.begin(), s.end());
    }

    std::int32_t nextId() {
        // Stops before the increment could overflow, so INT32_MAX itself is never handed out.
        if (counter_ == INT32_MAX) {
            fail("too many objects");
        }
        return counter_++;
    }

    // The formatter draws one number from its counter for every lookup except a repeat of the
    // lookup just before; a known object keeps its id and the number is simply lost. Matching the
    // files byte for byte means losing the same numbers.
    std::pair<std::int32_t, bool> lookup(const Key& key) {
        if (hasPrevious_ && previous_ == key) {
            return {previousId_, false};
        }
        // Drawn before the tables are asked, which is how a number gets lost. With the counter at
        // 5 and A and B new, looking up A, B, A, A yields 5, 6, 5, 5: the third call burns 7 and
        // the fourth draws nothing.
        const std::int32_t fresh = nextId();
        std::int32_t id = fresh;
        bool isNew = true;
        if (key.text) {
            const std::string textKey = options_.shareEqualStrings ? *key.text : std::string();
            if (options_.shareEqualStrings) {
                const auto [it, inserted] = texts_.try_emplace(textKey, fresh);
                id = it->second;
                isNew = inserted;
            }
        } else {
            const auto [it, inserted] = objects_.try_emplace(key.object, fresh);
            id = it->second;
            isNew = inserted;
        }
        // Without sharing every text is its own object, so no text ever repeats the previous lookup.
        hasPrevious_ = !(key.text && !options_.shareEqualStrings);
        previous_ = key;
        // previous_ must not depend on the caller's string, so it is redirected to a copy that
        // lives as long as the emitter.
        if (key.text) {
            previousText_ = *key.text;
            previous_.text = &previousText_;
        }
        previousId_ = id;
        return {id, isNew};
    }

    // Writes a library record on first use and later returns just the id. The first call for a
    // library must therefore not fall inside another record; declareLibraries() and the start of
    // writeClass() see to that.
    std::int32_t libraryId(const std::string& library) {
        const auto found = libraries_.find(library);
        if (found != libraries_.end()) {
            return found->second;
        }
        // The formatter registers a library under a text of its own, so this lookup is always new.
        hasPrevious_ = false;
        const std::int32_t id = nextId();
        libraries_.emplace(library, id);
        byte(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
        int32(id);
        text(library);
        return id;
    }

    void declareLibraries(const MemberType& type) {
        if (type.type == BinaryType::Class) {
            if (type.libraryName.empty()) {
                fail("class member type " + type.className + " names no library");
            }
            libraryId(type.libraryName);
        }
    }

    void writeObject(const Value& value, std::int32_t id) {
        if (value.isClass()) {
            writeClass(*value.asClass(), id);
        } else {
            writeArray(*value.asArray(), id);
        }
    }

    void writeClass(const ClassObject& object, std::int32_t id) {
        if (object.memberNames.size() != object.memberTypes.size() ||
            object.memberNames.size() != object.values.size()) {
            fail(object.className + ": member names, types and values differ in number");
        }
        context_ = object.className;
        if (!object.libraryName.empty()) {
            libraryId(object.libraryName);
        }
        for (const MemberType& type : object.memberTypes) {
            declareLibraries(type);
        }

        // If object 1 described the class in full, object 4 with the same layout writes only
        // ClassWithId, 4, 1 before its values. Member names and types must match in order too, or
        // a reader would decode the values by the wrong layout.
        const auto key = std::make_pair(object.className, object.libraryName);
        const auto known = metadata_.find(key);
        if (known != metadata_.end() && known->second.first->memberNames == object.memberNames &&
            known->second.first->memberTypes == object.memberTypes) {
            byte(static_cast<std::uint8_t>(RecordType::ClassWithId));
            int32(id);
            int32(known->second.second);
        } else {
            // Only the first layout under a name is kept; an object with another one is described
            // in full every time. The entry is made before the values are written, so a nested
            // struct of the same class can already refer to it.
            if (known == metadata_.end()) {
                metadata_.emplace(key, std::make_pair(&object, id));
            }
            const bool system = object.libraryName.empty();
            byte(static_cast<std::uint8_t>(system ? RecordType::SystemClassWithMembersAndTypes
                                                  : RecordType::ClassWithMembersAndTypes));
            int32(id);
            text(object.className);
            int32(static_cast<std::int32_t>(object.memberNames.size()));
            for (const std::string& name : object.memberNames) {
                text(name);
            }
            for (const MemberType& type : object.memberTypes) {
                byte(static_cast<std::uint8_t>(type.type));
            }
            for (const MemberType& type : object.memberTypes) {
                typeInfo(type);
            }
            if (!system) {
                int32(libraryId(object.libraryName));
            }
        }
        for (std::size_t i = 0; i < object.values.size(); ++i) {
            context_ = object.className + "." + object.memberNames[i];
            slot(object.memberTypes[i], object.values[i]);
        }
    }

    void checkPrimitive(PrimitiveType type) const {
        if (primitiveSize(static_cast<std::uint8_t>(type)) == 0) {
            fail(context_ + ": unsupported primitive type " + std::string(primitiveTypeName(type)));
        }
    }

    void typeInfo(const MemberType& type) {
        switch (type.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            checkPrimitive(type.primitive);
            byte(static_cast<std::uint8_t>(type.primitive));
            break;
        case BinaryType::SystemClass:
            text(type.className);
            break;
        case BinaryType::Class:
            text(type.className);
            int32(libraryId(type.libraryName));
            break;
        default:
            break;
        }
    }

    void writeArray(const ArrayObject& array, std::int32_t id) {
        const auto length = static_cast<std::int32_t>(array.items.size());
        context_ = "array of " + array.element.describe();
        switch (array.kind) {
        case ArrayKind::Primitive:
            if (array.element.type != BinaryType::Primitive) {
                fail(context_ + ": a primitive array needs a primitive element type");
            }
            checkPrimitive(array.element.primitive);
            byte(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
            int32(id);
            int32(length);
            byte(static_cast<std::uint8_t>(array.element.primitive));
            break;
        case ArrayKind::Object:
            byte(static_cast<std::uint8_t>(RecordType::ArraySingleObject));
            int32(id);
            int32(length);
            break;
        case ArrayKind::String:
            byte(static_cast<std::uint8_t>(RecordType::ArraySingleString));
            int32(id);
            int32(length);
            break;
        case ArrayKind::Binary:
            // Has to come before the record byte, since a library not seen yet adds a record of
            // its own to the output.
            declareLibraries(array.element);
            byte(static_cast<std::uint8_t>(RecordType::BinaryArray));
            int32(id);
            byte(kBinaryArraySingle);
            int32(1);
            int32(length);
            byte(static_cast<std::uint8_t>(array.element.type));
            typeInfo(array.element);
            break;
        }
        // The object and string records carry no element type, so their items are checked against
        // the fixed types here, whatever array.element says.
        const MemberType& element = array.kind == ArrayKind::Object   ? objectType_
                                    : array.kind == ArrayKind::String ? stringType_
                                                                      : array.element;
        // The step varies because neighbouring nulls collapse into one record: A, null, null,
        // null, B becomes A, a null run of 3, then B. Primitive items go to slot() one by one.
        for (std::size_t i = 0; i < array.items.size();) {
            if (element.type != BinaryType::Primitive && array.items[i].isNull()) {
                std::size_t run = 1;
                while (i + run < array.items.size() && array.items[i + run].isNull()) {
                    ++run;
                }
                nullRun(run);
                i += run;
                continue;
            }
            slot(element, array.items[i]);
            ++i;
        }
    }

    // Picks the shortest form: 1 byte for a single null, 2 bytes for runs of 2 to 255, 5 bytes
    // from 256 on, where the count no longer fits in a byte.
    void nullRun(std::size_t run) {
        if (run == 1) {
            byte(static_cast<std::uint8_t>(RecordType::ObjectNull));
        } else if (run < 256) {
            byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
            byte(static_cast<std::uint8_t>(run));
        } else {
            byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
            int32(static_cast<std::int32_t>(run));
        }
    }

    // Writes the bare value without a tag, so a reader relies on the type given earlier. Nothing
    // is converted: an Int32 value in an Int64 slot fails.
    void primitive(PrimitiveType type, const Value& value) {
        const auto mismatch = [&] {
            fail(context_ + ": " + std::string(primitiveTypeName(type)) + " declared, " + value.kindName() + " given");
        };
        switch (type) {
        case PrimitiveType::Boolean:
            if (!value.isBool())
                mismatch();
            byte(value.asBool() ? 1 : 0);
            break;
        case PrimitiveType::Int32:
            if (!value.isInt32())
                mismatch();
            int32(value.asInt32());
            break;
        case PrimitiveType::Int64:
            if (!value.isInt64())
                mismatch();
            little(value.asInt64());
            break;
        case PrimitiveType::Single:
            if (!value.isFloat())
                mismatch();
            little(value.asFloat());
            break;
        case PrimitiveType::Double:
            if (!value.isDouble())
                mismatch();
            little(value.asDouble());
            break;
        default:
            fail(context_ + ": unsupported primitive type " + std::string(primitiveTypeName(type)));
        }
    }

    // Double is the fallback for whatever matched nothing above; primitive() then checks that the
    // value really is one.
    static PrimitiveType boxedType(const Value& value) {
        if (value.isBool())
            return PrimitiveType::Boolean;
        if (value.isInt32())
            return PrimitiveType::Int32;
        if (value.isInt64())
            return PrimitiveType::Int64;
        if (value.isFloat())
            return PrimitiveType::Single;
        return PrimitiveType::Double;
    }

    // The order of the tests matters: a declared primitive is written raw and has no null form,
    // other types accept null before checkFits() is asked, and what remains at the end is a boxed
    // primitive.
    void slot(const MemberType& type, const Value& value) {
        if (type.type == BinaryType::Primitive) {
            primitive(type.primitive, value);
            return;
        }
        if (value.isNull()) {
            byte(static_cast<std::uint8_t>(RecordType::ObjectNull));
            return;
        }
        checkFits(type, value);
        if (value.isString()) {
            const auto [id, isNew] = lookup(Key{nullptr, &value.asString()});
            if (isNew) {
                byte(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
                int32(id);
                text(value.asString());
            } else {
                reference(id);
            }
            return;
        }
        if (value.isClass() || value.isArray()) {
            const ClassPtr object = value.isClass() ? value.asClass() : nullptr;
            // Such a struct is part of its holder and written in place. In a slot declared as
            // plain object it is queued and referenced like a class.
            if (object && object->valueType && type.type != BinaryType::Object) {
                // A struct that holds itself would recurse for ever; real ones nest a few levels.
                if (++inlineDepth_ > kMaxInlineDepth) {
                    fail(context_ + ": structs nested deeper than " + std::to_string(kMaxInlineDepth));
                }
                const std::string saved = context_;
                // The id comes straight from the counter, negated: 7 becomes -7. This skips
                // lookup(), so the values of a struct met twice are written twice. writeClass()
                // changes context_, hence the saved copy.
                writeClass(*object, -nextId());
                context_ = saved;
                --inlineDepth_;
                return;
            }
            const void* address =
                object ? static_cast<const void*>(object.get()) : static_cast<const void*>(value.asArray().get());
            const auto [id, isNew] = lookup(Key{address, nullptr});
            // Queued only on the first meeting, so cycles end. A reference may precede its target:
            // if the root holds A and B and A holds C, the objects follow as root, A, B, C.
            if (isNew) {
                pending_.emplace_back(value, id);
            }
            reference(id);
            return;
        }
        // A boxed primitive carries its own type byte, because the slot's declared type does not
        // tell a reader which one it is.
        byte(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
        const PrimitiveType boxed = boxedType(value);
        byte(static_cast<std::uint8_t>(boxed));
        primitive(boxed, value);
    }

    void reference(std::int32_t id) {
        byte(static_cast<std::uint8_t>(RecordType::MemberReference));
        int32(id);
    }

    void checkFits(const MemberType& type, const Value& value) const {
        if (!type.admits(value)) {
            fail(context_ + ": " + type.describe() + " declared, " + value.kindName() + " given");
        }
    }

    static constexpr int kMaxInlineDepth = 64;

    const WriteOptions& options_;
    int inlineDepth_ = 0;
    std::vector<std::uint8_t> out_;
    std::int32_t counter_ = 1;
    // Keyed by address, which identifies an object only while the graph stays alive during the
    // run.
    std::unordered_map<const void*, std::int32_t> objects_;
    std::unordered_map<std::string, std::int32_t> texts_;
    std::map<std::string, std::int32_t> libraries_;
    // Maps class and library name to the object first described under them and its id. Later
    // comparisons read through the raw pointer, so that object must stay alive until run() ends.
    std::map<std::pair<std::string, std::string>, std::pair<const ClassObject*, std::int32_t>> metadata_;
    std::deque<std::pair<Value, std::int32_t>> pending_;
    bool hasPrevious_ = false;
    Key previous_;
    std::string previousText_;
    std::int32_t previousId_ = 0;
    std::string context_;
    const MemberType objectType_ = MemberType::ofObject();
    const MemberType stringType_ = MemberType::ofString();
};

} // namespace

WriteResult write(const Value& root, const WriteOptions& options) {
    WriteResult result;
    try {
        Emitter emitter(options);
        // Assigned only when the run completes, so a failure leaves bytes empty even if records
        // had already been produced.
        result.bytes = emitter.run(root);
    } catch (const WriteFailure& failure) {
        result.error = failure.message;
    } catch (const std::exception& error) {
        result.error = error.what();
    }
    return result;
}

} // namespace nrbf
