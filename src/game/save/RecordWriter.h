#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/save/IdTable.h"
#include "game/save/RecordTraits.h"
#include "nrbf/Format.h"

// Record -> file bytes straight from the record's member list, with no object graph in between. The bytes are
// the ones the graph writer (nrbf::write of ValueWriter's graph) produces, record for record and id for id: the
// same breadth-first order of objects, the same ids drawn from one counter (a repeat of the lookup just before
// draws none), texts shared by value, enumerations inline with fresh negative ids, class metadata written once
// and referred to after. What differs is the cost: each class's metadata is built once per process and copied,
// and nothing is allocated per member.
namespace game::record {

class DirectWriter {
public:
    template <Record T> [[nodiscard]] std::vector<std::uint8_t> run(const T& root) {
        // Files of a kind keep about their size from one write to the next: room for the last one's bytes.
        static std::atomic<std::size_t> lastSize{4096};
        const std::size_t expected = lastSize.load(std::memory_order_relaxed);
        out_.resize(expected + 256);
        pending_.reserve(expected / 32 + 16);
        texts_.reserve(expected / 32);
        objects_.reserve(expected / 64);
        const std::int32_t rootId = uniqueId();
        byte(0); // SerializedStreamHeader
        int32(rootId);
        int32(-1);
        int32(1);
        int32(0);
        writeRecord(root, rootId);
        // Objects met on the way are written after the one that holds them, in the order met.
        for (std::size_t next = 0; next < pending_.size(); ++next) {
            const Pending due = pending_[next];
            due.write(*this, due.object, due.id);
        }
        byte(11); // MessageEnd
        out_.resize(size_);
        lastSize.store(size_, std::memory_order_relaxed);
        return std::move(out_);
    }

private:
    friend class DirectReader; // reads against the same precomputed headers

    // The library's id: the root is a class of the library, and the library is declared when the root is written,
    // right after the root's own id; every precomputed header names it by this id.
    static constexpr std::int32_t LibraryId = 2;

    enum class Binary : std::uint8_t { Primitive = 0, String = 1, SystemClass = 3, Class = 4, PrimitiveArray = 7 };
    enum class Primitive : std::uint8_t { Boolean = 1, Int32 = 8, Single = 11 };

    // A class's metadata record, from its name to its library id (system classes have none).
    struct Header {
        std::string className;      // metadata is shared by class name, as the formatter shares it
        std::size_t classIndex = 0; // record::classIndex(className)
        std::vector<std::uint8_t> bytes;
        bool system = false;
    };

    struct Pending {
        const void* object;
        std::int32_t id;
        void (*write)(DirectWriter&, const void*, std::int32_t);
    };

    // --- Bytes ------------------------------------------------------------------------------------------------

    // out_ is kept larger than what is written (size_ bytes); room() makes space for n more.
    std::uint8_t* room(std::size_t n) {
        if (out_.size() - size_ < n) {
            out_.resize(std::max(out_.size() * 2, size_ + n));
        }
        std::uint8_t* at = out_.data() + size_;
        size_ += n;
        return at;
    }
    static void storeLittle(std::uint8_t* at, std::uint32_t bits) {
        at[0] = static_cast<std::uint8_t>(bits);
        at[1] = static_cast<std::uint8_t>(bits >> 8);
        at[2] = static_cast<std::uint8_t>(bits >> 16);
        at[3] = static_cast<std::uint8_t>(bits >> 24);
    }
    void byte(std::uint8_t b) { *room(1) = b; }
    void int32(std::int32_t v) { storeLittle(room(4), std::bit_cast<std::uint32_t>(v)); }
    void single(float v) { storeLittle(room(4), std::bit_cast<std::uint32_t>(v)); }
    void text(std::string_view s) {
        std::uint8_t prefix[5];
        const std::size_t used = nrbf::lengthPrefix(static_cast<std::uint32_t>(s.size()), prefix);
        std::uint8_t* at = room(used + s.size());
        std::memcpy(at, prefix, used);
        if (!s.empty()) {
            std::memcpy(at + used, s.data(), s.size());
        }
    }
    void bytes(const std::vector<std::uint8_t>& b) {
        if (!b.empty()) {
            std::memcpy(room(b.size()), b.data(), b.size());
        }
    }

    static void appendLittle(std::vector<std::uint8_t>& to, std::uint32_t bits) {
        const std::uint8_t b[4] = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                   static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
        to.insert(to.end(), b, b + 4);
    }
    static void appendText(std::vector<std::uint8_t>& to, std::string_view s) {
        std::uint8_t prefix[5];
        const std::size_t used = nrbf::lengthPrefix(static_cast<std::uint32_t>(s.size()), prefix);
        to.insert(to.end(), prefix, prefix + used);
        to.insert(to.end(), s.begin(), s.end());
    }

    // --- Ids, as the platform formatter draws them ----------------------------------------------------------------

    std::int32_t nextId() { return counter_++; }

    // An object held in one place only (a list, its item array, a record held by value): always a new id.
    std::int32_t uniqueId() {
        previous_ = Previous{};
        previous_.kind = Previous::Kind::Unique;
        return nextId();
    }
    // A shared record: the same object keeps its id. Returns the id and whether the object is new.
    std::pair<std::int32_t, bool> sharedId(const void* object) {
        if (previous_.kind == Previous::Kind::Object && previous_.object == object) {
            return {previous_.id, false};
        }
        const auto found = objects_.findOrAdd(object, nextId());
        previous_ = Previous{Previous::Kind::Object, object, {}, found.first};
        return found;
    }
    // `value` lives in the record being written, so the table and `previous_` keep views of it.
    std::pair<std::int32_t, bool> textId(std::string_view value) {
        if (previous_.kind == Previous::Kind::Text && previous_.text == value) {
            return {previous_.id, false};
        }
        const auto found = texts_.findOrAdd(value, nextId());
        previous_ = Previous{Previous::Kind::Text, nullptr, value, found.first};
        return found;
    }

    void declareLibrary() {
        if (libraryDeclared_) {
            return;
        }
        libraryDeclared_ = true;
        previous_ = Previous{}; // the formatter registers the library under a text of its own
        const std::int32_t id = nextId();
        byte(12); // BinaryLibrary
        int32(id);
        text(Library);
    }

    // ClassWithId when the class's metadata was written before, else the metadata itself.
    void classRecord(const Header& header, std::int32_t id) {
        if (metadataIds_.size() <= header.classIndex) {
            metadataIds_.resize(header.classIndex + 1, 0); // no id is 0: 0 is "not written yet"
        }
        std::int32_t& metadataId = metadataIds_[header.classIndex];
        if (metadataId != 0) {
            byte(1); // ClassWithId
            int32(id);
            int32(metadataId);
            return;
        }
        metadataId = id;
        byte(header.system ? 4 : 5); // SystemClassWithMembersAndTypes, ClassWithMembersAndTypes
        int32(id);
        bytes(header.bytes);
    }

    void reference(std::int32_t id) {
        byte(9); // MemberReference
        int32(id);
    }
    void null() { byte(10); } // ObjectNull
    void nullRun(std::size_t run) {
        if (run == 1) {
            null();
        } else if (run < 256) {
            byte(13); // ObjectNullMultiple256
            byte(static_cast<std::uint8_t>(run));
        } else {
            byte(14); // ObjectNullMultiple
            int32(static_cast<std::int32_t>(run));
        }
    }

    void pend(const void* object, std::int32_t id, void (*write)(DirectWriter&, const void*, std::int32_t)) {
        pending_.push_back(Pending{object, id, write});
    }

    // --- Headers, built once per class -------------------------------------------------------------------------

    struct TypeSink {
        std::vector<std::uint8_t> kinds;
        std::vector<std::uint8_t> infos;
        std::vector<std::uint8_t> names;
        std::int32_t count = 0;

        template <class M> void operator()(std::string_view name, const M&) {
            appendText(names, name);
            ++count;
            add<M>();
        }
        void kind(Binary b) { kinds.push_back(static_cast<std::uint8_t>(b)); }
        void classInfo(std::string_view className) {
            appendText(infos, className);
            appendLittle(infos, static_cast<std::uint32_t>(LibraryId));
        }
        template <class M> void add() {
            if constexpr (std::is_same_v<M, std::int32_t>) {
                kind(Binary::Primitive);
                infos.push_back(static_cast<std::uint8_t>(Primitive::Int32));
            } else if constexpr (std::is_same_v<M, float>) {
                kind(Binary::Primitive);
                infos.push_back(static_cast<std::uint8_t>(Primitive::Single));
            } else if constexpr (std::is_same_v<M, bool>) {
                kind(Binary::Primitive);
                infos.push_back(static_cast<std::uint8_t>(Primitive::Boolean));
            } else if constexpr (std::is_same_v<M, Text>) {
                kind(Binary::String);
            } else if constexpr (std::is_same_v<M, std::optional<std::vector<bool>>>) {
                kind(Binary::PrimitiveArray);
                infos.push_back(static_cast<std::uint8_t>(Primitive::Boolean));
            } else if constexpr (std::is_same_v<M, std::optional<std::vector<std::string>>>) {
                kind(Binary::SystemClass);
                appendText(infos, ArrayListName);
            } else if constexpr (Enumeration<M>) {
                kind(Binary::Class);
                classInfo(EnumName<M>::value);
            } else if constexpr (IsSharedPtr<M>::value) {
                kind(Binary::Class);
                classInfo(IsSharedPtr<M>::element::RecordName);
            } else {
                using Item = typename M::value_type::value_type;
                kind(Binary::SystemClass);
                appendText(infos, listClassName(itemClassName<Item>()));
            }
        }
        [[nodiscard]] Header header(std::string_view className, bool system) const {
            Header out;
            out.className = std::string(className);
            out.classIndex = record::classIndex(className);
            out.system = system;
            appendText(out.bytes, className);
            appendLittle(out.bytes, static_cast<std::uint32_t>(count));
            out.bytes.insert(out.bytes.end(), names.begin(), names.end());
            out.bytes.insert(out.bytes.end(), kinds.begin(), kinds.end());
            out.bytes.insert(out.bytes.end(), infos.begin(), infos.end());
            if (!system) {
                appendLittle(out.bytes, static_cast<std::uint32_t>(LibraryId));
            }
            return out;
        }
    };

    template <Record T> static const Header& recordHeader() {
        static const Header header = [] {
            TypeSink sink;
            const T sample{};
            T::members(sample, sink);
            return sink.header(T::RecordName, false);
        }();
        return header;
    }
    template <Enumeration E> static const Header& enumHeader() {
        static const Header header = [] {
            TypeSink sink;
            sink("value__", std::int32_t{});
            return sink.header(EnumName<E>::value, false);
        }();
        return header;
    }
    // A list: "_items" (the item array), "_size", "_version".
    template <class Item> static const Header& listHeader() {
        static const Header header = [] {
            TypeSink sink;
            appendText(sink.names, "_items");
            if constexpr (std::is_same_v<Item, std::string>) {
                sink.kinds.push_back(5); // ObjectArray
            } else {
                sink.kind(Binary::Class);
                sink.classInfo(itemClassName<Item>() + "[]");
            }
            ++sink.count;
            sink("_size", std::int32_t{});
            sink("_version", std::int32_t{});
            if constexpr (std::is_same_v<Item, std::string>) {
                return sink.header(ArrayListName, true);
            } else {
                return sink.header(listClassName(itemClassName<Item>()), true);
            }
        }();
        return header;
    }

    // --- Records and members -----------------------------------------------------------------------------------

    template <Record T> void writeRecord(const T& value, std::int32_t id) {
        declareLibrary();
        classRecord(recordHeader<T>(), id);
        T::members(value, *this);
    }

    template <Enumeration E> void writeEnum(E value) {
        const std::int32_t id = -nextId(); // a value type: written where it is held, under an id of its own
        declareLibrary();
        classRecord(enumHeader<E>(), id);
        int32(static_cast<std::int32_t>(value));
    }

    void writeText(const Text& value) {
        if (!value) {
            null();
            return;
        }
        const auto [id, isNew] = textId(*value);
        if (isNew) {
            byte(6); // BinaryObjectString
            int32(id);
            text(*value);
        } else {
            reference(id);
        }
    }

    template <Record R> void writeShared(const std::shared_ptr<R>& value) {
        if (!value) {
            null();
            return;
        }
        const auto [id, isNew] = sharedId(value.get());
        if (isNew) {
            pend(value.get(), id, [](DirectWriter& w, const void* object, std::int32_t at) {
                w.writeRecord(*static_cast<const R*>(object), at);
            });
        }
        reference(id);
    }

public:
    // The member visitor (T::members calls it once per member, in file order).
    void operator()(std::string_view, std::int32_t v) { int32(v); }
    void operator()(std::string_view, float v) { single(v); }
    void operator()(std::string_view, bool v) { byte(v ? 1 : 0); }
    void operator()(std::string_view, const Text& v) { writeText(v); }
    template <Enumeration E> void operator()(std::string_view, E v) { writeEnum(v); }
    template <Record R> void operator()(std::string_view, const std::shared_ptr<R>& v) { writeShared(v); }
    void operator()(std::string_view, const std::optional<std::vector<bool>>& v) {
        if (!v) {
            null();
            return;
        }
        const std::int32_t id = uniqueId();
        pend(&*v, id, [](DirectWriter& w, const void* object, std::int32_t at) {
            const auto& items = *static_cast<const std::vector<bool>*>(object);
            w.byte(15); // ArraySinglePrimitive
            w.int32(at);
            w.int32(static_cast<std::int32_t>(items.size()));
            w.byte(static_cast<std::uint8_t>(Primitive::Boolean));
            for (const bool each : items) {
                w.byte(each ? 1 : 0);
            }
        });
        reference(id);
    }
    template <class Item> void operator()(std::string_view, const std::optional<std::vector<Item>>& v) {
        if (!v) {
            null();
            return;
        }
        const std::int32_t id = uniqueId();
        pend(&*v, id, [](DirectWriter& w, const void* object, std::int32_t at) {
            w.writeList(*static_cast<const std::vector<Item>*>(object), at);
        });
        reference(id);
    }

private:
    template <class Item> void writeList(const std::vector<Item>& items, std::int32_t id) {
        if constexpr (!std::is_same_v<Item, std::string>) {
            declareLibrary(); // the item array's type names the library
        }
        classRecord(listHeader<Item>(), id);
        const std::int32_t arrayId = uniqueId();
        pend(&items, arrayId, [](DirectWriter& w, const void* object, std::int32_t at) {
            w.writeItems(*static_cast<const std::vector<Item>*>(object), at);
        });
        reference(arrayId);
        // A list built by adding its items one at a time has been changed once per item.
        int32(static_cast<std::int32_t>(items.size()));
        int32(static_cast<std::int32_t>(items.size()));
    }

    template <class Item> static const std::vector<std::uint8_t>& itemArrayType() {
        static const std::vector<std::uint8_t> info = [] {
            std::vector<std::uint8_t> out;
            out.push_back(static_cast<std::uint8_t>(Binary::Class));
            appendText(out, itemClassName<Item>());
            appendLittle(out, static_cast<std::uint32_t>(LibraryId));
            return out;
        }();
        return info;
    }

    // The item array, grown as the platform's lists grow: unused slots hold nulls, or zero values of an enumeration.
    template <class Item> void writeItems(const std::vector<Item>& items, std::int32_t id) {
        const std::size_t capacity = listCapacity(items.size());
        if constexpr (std::is_same_v<Item, std::string>) {
            byte(16); // ArraySingleObject
            int32(id);
            int32(static_cast<std::int32_t>(capacity));
            for (const std::string& each : items) {
                const auto [textAt, isNew] = textId(each);
                if (isNew) {
                    byte(6);
                    int32(textAt);
                    text(each);
                } else {
                    reference(textAt);
                }
            }
            if (capacity > items.size()) {
                nullRun(capacity - items.size());
            }
        } else {
            byte(7); // BinaryArray
            int32(id);
            byte(0); // single dimension, zero based
            int32(1);
            int32(static_cast<std::int32_t>(capacity));
            bytes(itemArrayType<Item>());
            std::size_t nulls = 0;
            for (const Item& each : items) {
                if constexpr (IsSharedPtr<Item>::value) {
                    if (!each) {
                        ++nulls;
                        continue;
                    }
                }
                if (nulls != 0) {
                    nullRun(nulls);
                    nulls = 0;
                }
                writeItem(each);
            }
            if constexpr (Enumeration<Item>) {
                for (std::size_t i = items.size(); i < capacity; ++i) {
                    writeEnum(Item{});
                }
            } else {
                nulls += capacity - items.size();
            }
            if (nulls != 0) {
                nullRun(nulls);
            }
        }
    }

    template <class Item> void writeItem(const Item& each) {
        if constexpr (IsSharedPtr<Item>::value) {
            writeShared(each);
        } else if constexpr (Enumeration<Item>) {
            writeEnum(each);
        } else {
            const std::int32_t at = uniqueId();
            pend(&each, at, [](DirectWriter& w, const void* object, std::int32_t recordId) {
                w.writeRecord(*static_cast<const Item*>(object), recordId);
            });
            reference(at);
        }
    }

    // The object of the lookup just before: the formatter draws no new number for an immediate repeat.
    struct Previous {
        enum class Kind { None, Unique, Object, Text };
        Kind kind = Kind::None;
        const void* object = nullptr;
        std::string_view text;
        std::int32_t id = 0;
    };

    std::vector<std::uint8_t> out_;
    std::size_t size_ = 0;
    std::int32_t counter_ = 1;
    bool libraryDeclared_ = false;
    Previous previous_;
    IdTable<const void*> objects_;
    IdTable<std::string_view> texts_;
    std::vector<std::int32_t> metadataIds_; // by class index: the id that carried the class's metadata
    std::vector<Pending> pending_;
};

} // namespace game::record
