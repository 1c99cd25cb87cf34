/*
 * Turns a byte span into a graph of Values, stopping at the first thing that breaks the format or
 * a limit. read makes one Parser per call; its run checks the header, then takes records until the
 * end mark, while readObjectRecord, readClass, readArray and readSlots call one another for values
 * nested in values. Objects enter objects_ by id as they are read, but references are only noted
 * in fixups_ and edges_. After the end mark, resolve checks ids and graph, fills the slots and
 * hands back the root. Failures are thrown as ReadFailure, which read turns into a result.
 */
#include "nrbf/Reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "nrbf/Format.h"

namespace nrbf {

namespace {

// Thrown by fail and caught in read. It does not derive from std::exception, so read needs a
// separate handler for it. The offset counts from the start of the stream.
struct ReadFailure {
    std::string message;
    std::size_t offset;
};

// The shape of a class; names and types run in parallel by index. It is shared as const because a
// later ClassWithId record reuses it by id instead of repeating it.
struct ClassInfo {
    std::string name;
    std::string library;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;
};

// A slot whose value is an object named by id; filled once the whole stream is read, since the
// format lets a reference come before the record it names.
struct Fixup {
    // Points into an object's values or items, so those vectors must keep their size from the
    // first read until resolve.
    Value* slot;
    std::int32_t owner; // the object that holds the slot
    std::int32_t id;
    // Points into the owner's own memberTypes or element, which objects_ keeps alive as long as
    // the parser.
    const MemberType* expected;
    std::size_t offset;
};

std::string recordName(std::uint8_t type) {
    return "record type " + std::to_string(type);
}

// Good for one run, since position, budget and tables are not reset. The span and the options are
// held by reference and must outlive the parser; texts are copied out.
class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, const ReadOptions& options)
        : bytes_(bytes), options_(options), accepted_(options.acceptedClasses.begin(), options.acceptedClasses.end()) {}

    Value run() {
        if (readByte() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            fail("the stream does not start with a serialization header", 0);
        }
        const std::int32_t rootId = readInt32();
        readInt32(); // header id: only meaningful for remoting headers, which are not read
        const std::int32_t major = readInt32();
        const std::int32_t minor = readInt32();
        if (major != 1 || minor != 0) {
            // Seventeen header bytes are read by now, so pos_ - 8 is offset 9, where the major
            // version begins.
            fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor), pos_ - 8);
        }

        for (;;) {
            const std::size_t at = pos_;
            const std::uint8_t type = readByte();
            if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) {
                break;
            }
            if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
                readLibrary();
                continue;
            }
            // The value can be dropped here because objects_ keeps it under its id. A bare
            // reference or null has no id and is refused at this level.
            Value ignored;
            std::int32_t id = 0;
            if (!readObjectRecord(type, at, ignored, id, 1)) {
                fail("unexpected " + recordName(type) + " at the top level", at);
            }
        }
        // The end mark has to be the last byte; anything behind it fails the whole read.
        if (pos_ != bytes_.size()) {
            fail(std::to_string(bytes_.size() - pos_) + " bytes after the end of the message", pos_);
        }
        return resolve(rootId);
    }

private:
    [[noreturn]] void fail(std::string message, std::size_t offset) const {
        throw ReadFailure{std::move(message), offset};
    }

    std::size_t remaining() const noexcept { return bytes_.size() - pos_; }

    // Compares with what is left instead of adding to pos_, so a huge count cannot wrap around.
    // Readers call it before they advance, which keeps pos_ within the span and remaining() from
    // going below zero.
    void need(std::size_t count) const {
        if (count > remaining()) {
            fail("unexpected end of data (" + std::to_string(count) + " bytes needed, " + std::to_string(remaining()) +
                     " left)",
                 pos_);
        }
    }

    std::uint8_t readByte() {
        need(1);
        return bytes_[pos_++];
    }

    // Builds the value from single bytes, low first, so the host's byte order does not matter: 2C
    // 01 00 00 gives 0x2C + 0x100 = 300. Only types of 4 or 8 bytes compile, as bit_cast needs
    // equal sizes.
    template <typename T> T readLittle() {
        need(sizeof(T));
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            bits |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
        }
        pos_ += sizeof(T);
        if constexpr (sizeof(T) == 4) {
            return std::bit_cast<T>(static_cast<std::uint32_t>(bits));
        } else {
            return std::bit_cast<T>(bits);
        }
    }

    std::int32_t readInt32() { return readLittle<std::int32_t>(); }

    // Counts and lengths are non-negative Int32s, each at most what the rest of the data can hold.
    std::size_t readCount(const char* what, std::size_t bytesPerItem) {
        const std::size_t at = pos_;
        const std::int32_t count = readInt32();
        if (count < 0) {
            fail(std::string("negative ") + what + " " + std::to_string(count), at);
        }
        const auto n = static_cast<std::size_t>(count);
        // Dividing avoids an overflowing product: with 11 bytes left and 2 per item, 5 pass and 6
        // fail. Callers pass 0 when the item size is unknown or items may take no bytes of their
        // own.
        if (bytesPerItem > 0 && n > remaining() / bytesPerItem) {
            fail(std::string(what) + " " + std::to_string(n) + " exceeds the data left", at);
        }
        spend(n, at);
        return n;
    }

    // One budget for objects, members and array slots together, charged before memory is taken for
    // them. used_ stays at or below maxItems, so the subtraction cannot wrap: with a limit of 100
    // and 90 used, 10 more pass and 11 fail.
    void spend(std::size_t items, std::size_t at) {
        if (items > options_.maxItems - used_) {
            fail("more than " + std::to_string(options_.maxItems) + " objects and items", at);
        }
        used_ += items;
    }

    std::string readString() {
        const std::size_t at = pos_;
        std::uint32_t length = 0;
        // Undoes lengthPrefix, seven bits a byte: AC 02 gives 0x2C + (2 << 7) = 300.
        for (int shift = 0;; shift += 7) {
            const std::uint8_t b = readByte();
            // The fifth byte may hold only its low three bits. That caps the length at 0x7FFFFFFF
            // and, as the continue bit is refused too, ends the loop before the shift could pass
            // 28.
            if (shift == 28 && (b & 0xF8) != 0) {
                fail("bad text length", at);
            }
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                break;
            }
        }
        // Comes before the string is built, so a false length fails without allocating.
        need(length);
        std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        if (!validUtf8(text)) {
            fail("text is not valid UTF-8", at);
        }
        pos_ += length;
        return text;
    }

    // Duplicates are looked up in objects_, so the caller must enter its object there before
    // reading anything nested in it; otherwise a nested record could take the same id.
    std::int32_t readNewId(const char* what) {
        const std::size_t at = pos_;
        const std::int32_t id = readInt32();
        if (id == 0) {
            fail(std::string(what) + " id 0", at);
        }
        if (objects_.count(id) != 0) {
            fail("duplicate object id " + std::to_string(id), at);
        }
        spend(1, at);
        return id;
    }

    // Library ids have a table of their own and may equal an object's id.
    void readLibrary() {
        const std::size_t at = pos_;
        const std::int32_t id = readInt32();
        if (id == 0 || libraries_.count(id) != 0) {
            fail("bad or duplicate library id " + std::to_string(id), at);
        }
        libraries_[id] = readString();
    }

    // The caller gives the offset to blame. The returned reference stays valid when more libraries
    // are added, since an unordered_map does not move its elements.
    const std::string& libraryName(std::size_t at) {
        const std::int32_t id = readInt32();
        const auto found = libraries_.find(id);
        if (found == libraries_.end()) {
            fail("library id " + std::to_string(id) + " was not declared", at);
        }
        return found->second;
    }

    PrimitiveType readPrimitiveType(bool allowString) {
        const std::size_t at = pos_;
        const std::uint8_t type = readByte();
        // A size of 0 marks a type the value model does not carry. Refusing it here also keeps the
        // array checks from dividing by zero.
        if (primitiveSize(type) == 0 && !(allowString && type == static_cast<std::uint8_t>(PrimitiveType::String))) {
            fail("unsupported primitive type " + std::to_string(type), at);
        }
        return static_cast<PrimitiveType>(type);
    }

    Value readPrimitive(PrimitiveType type) {
        const std::size_t at = pos_;
        switch (type) {
        case PrimitiveType::Boolean: {
            const std::uint8_t b = readByte();
            // Bytes above 1 are refused instead of counting as true.
            if (b > 1) {
                fail("boolean byte " + std::to_string(b), at);
            }
            return Value(b == 1);
        }
        case PrimitiveType::Int32:
            return Value(readInt32());
        case PrimitiveType::Int64:
            return Value(readLittle<std::int64_t>());
        case PrimitiveType::Single:
            return Value(readLittle<float>());
        case PrimitiveType::Double:
            return Value(readLittle<double>());
        case PrimitiveType::String:
            return Value(readString());
        default:
            fail("unsupported primitive type", at);
        }
    }

    void readMemberTypes(ClassInfo& info, std::size_t count) {
        // Two passes, because the stream holds the kind bytes of all members first and their
        // further details afterwards, in the same order.
        std::vector<BinaryType> kinds(count);
        for (auto& kind : kinds) {
            const std::size_t at = pos_;
            const std::uint8_t b = readByte();
            if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                fail("unknown member type " + std::to_string(b), at);
            }
            kind = static_cast<BinaryType>(b);
        }
        info.memberTypes.reserve(count);
        for (const BinaryType kind : kinds) {
            info.memberTypes.push_back(readTypeInfo(kind));
        }
    }

    // Reads what follows a kind byte: a primitive type, a class name, or a class name and library
    // id. Strings, plain objects and arrays of either have nothing more to read.
    MemberType readTypeInfo(BinaryType kind) {
        const std::size_t at = pos_;
        switch (kind) {
        case BinaryType::Primitive:
            return MemberType::ofPrimitive(readPrimitiveType(false));
        case BinaryType::PrimitiveArray:
            return MemberType::ofPrimitiveArray(readPrimitiveType(false));
        case BinaryType::SystemClass:
            return MemberType::ofSystemClass(readString());
        case BinaryType::Class: {
            std::string name = readString();
            return MemberType::ofClass(std::move(name), libraryName(at));
        }
        case BinaryType::String:
            return MemberType::ofString();
        case BinaryType::Object:
            return MemberType::ofObject();
        case BinaryType::ObjectArray:
            return MemberType::ofObjectArray();
        case BinaryType::StringArray:
            return MemberType::ofStringArray();
        }
        fail("unknown member type", at);
    }

    // Called before a nested record is read, so it also bounds the recursion and with it the call
    // stack.
    void checkDepth(int depth, std::size_t at) const {
        if (static_cast<std::size_t>(depth) > options_.maxDepth) {
            fail("objects nested deeper than " + std::to_string(options_.maxDepth), at);
        }
    }

    // Reads a class, array or string record and gives its id; false when the type byte is none of those.
    bool readObjectRecord(std::uint8_t type, std::size_t at, Value& out, std::int32_t& id, int depth) {
        checkDepth(depth, at);
        switch (static_cast<RecordType>(type)) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
            id = readNewId("object");
            out = Value(readClass(static_cast<RecordType>(type), id, depth));
            return true;
        case RecordType::BinaryObjectString: {
            id = readNewId("string");
            out = Value(readString());
            objects_[id] = out;
            // Makes an empty entry: a string is a leaf of the graph.
            edges_[id];
            return true;
        }
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            id = readNewId("array");
            out = Value(readArray(static_cast<RecordType>(type), id, at, depth));
            return true;
        default:
            return false;
        }
    }

    ClassPtr readClass(RecordType type, std::int32_t id, int depth) {
        std::shared_ptr<const ClassInfo> info;
        if (type == RecordType::ClassWithId) {
            const std::size_t metaAt = pos_;
            const std::int32_t metadataId = readInt32();
            // The shape must already have been read. Its class name was accepted then, so it is
            // not checked again.
            const auto found = classInfos_.find(metadataId);
            if (found == classInfos_.end()) {
                fail("class metadata id " + std::to_string(metadataId) + " names no earlier class record", metaAt);
            }
            info = found->second;
        } else {
            auto fresh = std::make_shared<ClassInfo>();
            const std::size_t nameAt = pos_;
            fresh->name = readString();
            if (accepted_.count(fresh->name) == 0) {
                fail("unknown class \"" + fresh->name + "\"", nameAt);
            }
            // Each member needs at least its name length and its type byte.
            const std::size_t count = readCount("member count", 2);
            fresh->memberNames.reserve(count);
            std::unordered_set<std::string> seen;
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t memberAt = pos_;
                fresh->memberNames.push_back(readString());
                if (!seen.insert(fresh->memberNames.back()).second) {
                    fail("member \"" + fresh->memberNames.back() + "\" appears twice", memberAt);
                }
            }
            readMemberTypes(*fresh, count);
            if (type == RecordType::ClassWithMembersAndTypes) {
                // The library id stands behind the member types, so it can only be read now.
                // System classes have none and keep an empty name.
                fresh->library = libraryName(pos_);
            }
            info = fresh;
        }
        // Done before the members are read, so that a record nested in this object can already
        // name its id as metadata. A ClassWithId record enters its own id too and can serve later
        // ones.
        classInfos_[id] = info;

        auto object = std::make_shared<ClassObject>();
        object->className = info->name;
        object->libraryName = info->library;
        object->memberNames = info->memberNames;
        object->memberTypes = info->memberTypes;
        // Sized once and for all, since fixups keep pointers to these slots.
        object->values.resize(info->memberTypes.size());
        // Entered while still unfilled: nested records must see the id as taken, and a member may
        // refer to an object that is not finished.
        objects_[id] = Value(object);
        edges_[id];
        for (std::size_t i = 0; i < object->values.size(); ++i) {
            readSlots(object->memberTypes[i], &object->values[i], 1, false, id, depth);
        }
        return object;
    }

    ArrayPtr readArray(RecordType type, std::int32_t id, std::size_t at, int depth) {
        auto array = std::make_shared<ArrayObject>();
        std::size_t length = 0;
        switch (type) {
        case RecordType::ArraySinglePrimitive: {
            // The element type comes after the length, so the length can be held against the
            // remaining bytes only further down, before the items are allocated.
            length = readCount("array length", 0);
            array->kind = ArrayKind::Primitive;
            const PrimitiveType element = readPrimitiveType(false);
            array->element = MemberType::ofPrimitive(element);
            const auto size = static_cast<std::size_t>(primitiveSize(static_cast<std::uint8_t>(element)));
            if (length > remaining() / size) {
                fail("array length " + std::to_string(length) + " exceeds the data left", at);
            }
            break;
        }
        case RecordType::ArraySingleObject:
            // One null-run record can stand for many items, so the length is not tied to the bytes
            // left; the item budget is its limit.
            length = readCount("array length", 0);
            array->kind = ArrayKind::Object;
            array->element = MemberType::ofObject();
            break;
        case RecordType::ArraySingleString:
            length = readCount("array length", 0);
            array->kind = ArrayKind::String;
            array->element = MemberType::ofString();
            break;
        default: {
            // Other fields in another order: shape, rank, length, then the element's kind and
            // details.
            const std::size_t shapeAt = pos_;
            const std::uint8_t shape = readByte();
            const std::int32_t rank = readInt32();
            if (shape != kBinaryArraySingle || rank != 1) {
                fail("only single-dimension zero-based arrays are supported", shapeAt);
            }
            length = readCount("array length", 0);
            array->kind = ArrayKind::Binary;
            const std::size_t typeAt = pos_;
            const std::uint8_t b = readByte();
            if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                fail("unknown element type " + std::to_string(b), typeAt);
            }
            array->element = readTypeInfo(static_cast<BinaryType>(b));
            break;
        }
        }
        // From here the items must not be resized, as fixups point into them.
        array->items.resize(length);
        objects_[id] = Value(array);
        edges_[id];

        // Primitive items follow one another without record bytes. The size is checked here for
        // binary arrays, whose element type was not known to readCount.
        if (array->element.type == BinaryType::Primitive) {
            const auto size =
                static_cast<std::size_t>(primitiveSize(static_cast<std::uint8_t>(array->element.primitive)));
            if (length > remaining() / size) {
                fail("array length " + std::to_string(length) + " exceeds the data left", at);
            }
            for (auto& item : array->items) {
                item = readPrimitive(array->element.primitive);
            }
        } else {
            for (std::size_t i = 0; i < length;) {
                // Advances by the slots filled, which is more than one after a null run. Each pass
                // fills at least one, so the loop ends.
                i += readSlots(array->element, &array->items[i], length - i, true, id, depth);
            }
        }
        return array;
    }

    // Reads the value of one member or of one or more array items (a null run fills several).
    // Returns how many slots it filled.
    std::size_t readSlots(const MemberType& type, Value* slots, std::size_t room, bool inArray, std::int32_t owner,
                          int depth) {
        // A declared primitive is stored bare, without a record byte in front.
        if (type.type == BinaryType::Primitive) {
            *slots = readPrimitive(type.primitive);
            return 1;
        }
        for (;;) {
            const std::size_t at = pos_;
            const std::uint8_t record = readByte();
            switch (static_cast<RecordType>(record)) {
            case RecordType::BinaryLibrary:
                readLibrary();
                // A library may be declared just ahead of the value; the slot is still open, so
                // the next record is tried.
                continue;
            case RecordType::ObjectNull:
                // The slot keeps the default Value it was created with.
                return 1;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                // The short form counts in one byte, the long one in an Int32, where a negative
                // count becomes 0 and is refused below.
                const std::size_t count = record == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)
                                              ? readByte()
                                              : static_cast<std::size_t>(std::max(readInt32(), 0));
                // A run must fit the rest of the array: with 5 items and 2 filled, a run of 3
                // passes and 4 fails. Refusing 0 keeps the caller's loop moving, and a class
                // member takes no run at all.
                if (!inArray || count == 0 || count > room) {
                    fail("null run of " + std::to_string(count) + " does not fit", at);
                }
                return count;
            }
            case RecordType::MemberReference: {
                const std::int32_t id = readInt32();
                // The target may not have been read yet, so its existence and type are left to
                // resolve. The edge below lets checkGraph follow the reference.
                fixups_.push_back({slots, owner, id, &type, at});
                edges_[owner].push_back(id);
                return 1;
            }
            case RecordType::MemberPrimitiveTyped: {
                // A primitive with its own type byte fits only where the declaration is plain
                // Object.
                if (type.type != BinaryType::Object) {
                    fail("a boxed primitive where " + type.describe() + " is declared", at);
                }
                *slots = readPrimitive(readPrimitiveType(false));
                return 1;
            }
            default: {
                std::int32_t id = 0;
                // One level deeper than the owner; this is where the recursion closes.
                if (!readObjectRecord(record, at, *slots, id, depth + 1)) {
                    fail("unexpected " + recordName(record) + " in a value", at);
                }
                checkFits(type, *slots, at);
                // The formatter writes only structs and enums inside the value that holds them.
                if (slots->isClass()) {
                    slots->asClass()->valueType = true;
                }
                // Inline objects get an edge as well, so heights count nesting and references
                // alike.
                edges_[owner].push_back(id);
                return 1;
            }
            }
        }
    }

    void checkFits(const MemberType& type, const Value& value, std::size_t at) const {
        if (!type.admits(value)) {
            fail("a " + value.kindName() + " where " + type.describe() + " is declared", at);
        }
    }

    // Checks that every reference names an object, that no chain of references loops or nests too
    // deep, and only then fills the referring slots (so a hostile file cannot make an ownership cycle).
    // Objects the root does not reach are left unfilled and dropped with the parser: filled, a loop
    // among them would keep itself alive.
    Value resolve(std::int32_t rootId) {
        const auto root = objects_.find(rootId);
        if (root == objects_.end()) {
            fail("root object " + std::to_string(rootId) + " is not in the stream", 1);
        }
        // Covers references held by unreached objects too, and lets the at() lookup below succeed.
        for (const Fixup& fixup : fixups_) {
            if (objects_.count(fixup.id) == 0) {
                fail("reference to missing object " + std::to_string(fixup.id), fixup.offset);
            }
        }
        // Must come before any slot is filled, because filling is what would close an ownership
        // cycle.
        const auto reached = checkGraph(rootId);
        for (const Fixup& fixup : fixups_) {
            if (reached.count(fixup.owner) == 0) {
                continue;
            }
            const Value& target = objects_.at(fixup.id);
            // Inline values were checked as they were read; a referenced one can be checked only
            // now that its object is known.
            checkFits(*fixup.expected, target, fixup.offset);
            *fixup.slot = target;
        }
        return root->second;
    }

    // Gives the height of every object the root reaches, by id; the others are not in it.
    std::unordered_map<std::int32_t, std::size_t> checkGraph(std::int32_t rootId) const {
        // Iterative depth-first walk: height of every object below it, colours for cycle detection.
        std::unordered_map<std::int32_t, std::size_t> height;
        // Objects between the root and the current frame. Meeting one of them again means a loop.
        std::unordered_set<std::int32_t> onPath;
        struct Frame {
            std::int32_t id;
            std::size_t next;
        };
        std::vector<Frame> stack{{rootId, 0}};
        onPath.insert(rootId);
        while (!stack.empty()) {
            Frame& frame = stack.back();
            const auto edges = edges_.find(frame.id);
            const std::vector<std::int32_t>* children = edges == edges_.end() ? nullptr : &edges->second;
            if (children && frame.next < children->size()) {
                // next moves on before the push, which may reallocate the stack and leave frame
                // dangling; the loop then takes a new reference.
                const std::int32_t child = (*children)[frame.next++];
                if (onPath.count(child) != 0) {
                    fail("object " + std::to_string(child) + " refers back to itself", 0);
                }
                // A child with a known height was finished through another holder. Shared objects
                // are thus walked once, not once per path.
                if (height.count(child) == 0) {
                    onPath.insert(child);
                    stack.push_back({child, 0});
                }
                continue;
            }
            // A leaf has height 1, its holder 2, and the holder of that 3. The children are
            // finished by now, so at() finds them.
            std::size_t h = 1;
            if (children) {
                for (const std::int32_t child : *children) {
                    h = std::max(h, height.at(child) + 1);
                }
            }
            // checkDepth saw only inline nesting; a chain of references can be deeper than that
            // and is caught here.
            if (h > options_.maxDepth) {
                fail("objects nested deeper than " + std::to_string(options_.maxDepth), 0);
            }
            height[frame.id] = h;
            // Off the path once finished, so another branch may reach this object without it
            // passing for a loop.
            onPath.erase(frame.id);
            stack.pop_back();
        }
        return height;
    }

    std::span<const std::uint8_t> bytes_;
    const ReadOptions& options_;
    std::unordered_set<std::string> accepted_;
    std::size_t pos_ = 0;
    std::size_t used_ = 0;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassInfo>> classInfos_;
    std::unordered_map<std::int32_t, Value> objects_;
    // From an object's id to the ids it holds, inline or by reference; checkGraph walks this
    // instead of the Values.
    std::unordered_map<std::int32_t, std::vector<std::int32_t>> edges_;
    std::vector<Fixup> fixups_;
};

} // namespace

// Refuses stray or missing continuation bytes, overlong forms, surrogates and codes above
// 0x10FFFF. Empty text is valid.
bool validUtf8(std::string_view text) {
    std::size_t i = 0;
    // Most texts of a progress file are plain ASCII: eight bytes at a time until one has its top bit set.
    while (text.size() - i >= 8) {
        std::uint64_t eight = 0;
        // memcpy allows any alignment, and the mask tests the top bit of all eight bytes, so byte
        // order does not matter.
        std::memcpy(&eight, text.data() + i, 8);
        if ((eight & 0x8080808080808080ull) != 0) {
            break;
        }
        i += 8;
    }
    // Takes the tail, or everything from the first block with a non-ASCII byte on, one character
    // at a time.
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            // A continuation byte in first place, or a lead byte of 0xF8 and above.
            return false;
        }
        // i + extra is the character's last byte. With 2 bytes of text and i at 0, a two-byte form
        // fits and a three-byte one is cut off.
        if (i + extra >= text.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
            code = (code << 6) | (d & 0x3F);
        }
        // A code that would fit a shorter form is refused: C0 80 decodes to 0, below the 0x80 that
        // two bytes must reach.
        const bool overlong =
            (extra == 1 && code < 0x80) || (extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

// Reports failures in the result instead of throwing them on. Only a ReadFailure sets an offset;
// for other errors it stays at its default.
ReadResult read(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
    ReadResult result;
    try {
        Parser parser(bytes, options);
        result.root = parser.run();
    } catch (const ReadFailure& failure) {
        result.error = failure.message;
        result.offset = failure.offset;
    } catch (const std::bad_alloc&) {
        result.error = "out of memory";
    } catch (const std::exception& error) {
        result.error = error.what();
    }
    if (!result.ok()) {
        // A failed read carries no partial root.
        result.root = Value();
    }
    return result;
}

} // namespace nrbf
