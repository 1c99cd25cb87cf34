#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/save/RecordTraits.h"
#include "game/save/RecordWriter.h"
#include "nrbf/Reader.h"

// File bytes -> record straight from the record's member list, for files laid out as DirectWriter (and the
// platform's formatter) lays them out: class metadata exactly the record's own, objects after their holders, texts
// defined before they are referred to. Anything else (another order, a metadata record of another shape, an
// unknown record, a forward text reference, more slots than the bound) is not this reader's to judge: it gives
// up and the strict generic reader reads the file and names what is wrong. What it accepts, the generic reader
// reads to the same record.
namespace game::record {

class DirectReader {
public:
    explicit DirectReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // The record, or nullopt when the bytes are not in the known layout.
    template <Record T> [[nodiscard]] std::optional<T> run() {
        try {
            return read<T>();
        } catch (const NotKnownLayout&) {
            return std::nullopt;
        }
    }

private:
    struct NotKnownLayout {};
    [[noreturn]] static void giveUp() { throw NotKnownLayout{}; }

    // Objects plus array slots, well inside the generic reader's bound, so all this reader accepts that one does.
    static constexpr std::size_t MaxItems = 500'000;

    using Fill = void (*)(DirectReader&, void* target, std::int32_t size);
    struct Slot {
        enum class State : std::uint8_t { Free, Expected, Done, Text };
        State state = State::Free;
        Fill fill = nullptr;
        void* target = nullptr;
        std::int32_t size = 0;
        const void* sharedType = nullptr; // a shared record: its record name, to refuse a second holder of another type
        std::shared_ptr<void> shared;
        std::string_view text;
    };

    // --- Bytes ------------------------------------------------------------------------------------------------

    std::uint8_t byte() {
        if (at_ >= bytes_.size()) {
            giveUp();
        }
        return bytes_[at_++];
    }
    void expectByte(std::uint8_t b) {
        if (byte() != b) {
            giveUp();
        }
    }
    std::int32_t int32() {
        if (bytes_.size() - at_ < 4) {
            giveUp();
        }
        const std::uint32_t bits =
            static_cast<std::uint32_t>(bytes_[at_]) | static_cast<std::uint32_t>(bytes_[at_ + 1]) << 8 |
            static_cast<std::uint32_t>(bytes_[at_ + 2]) << 16 | static_cast<std::uint32_t>(bytes_[at_ + 3]) << 24;
        at_ += 4;
        return static_cast<std::int32_t>(bits);
    }
    float single() { return std::bit_cast<float>(int32()); }
    bool boolean() {
        const std::uint8_t b = byte();
        if (b > 1) {
            giveUp();
        }
        return b == 1;
    }
    std::string_view text() {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t b = byte();
            if (shift == 28 && (b & 0xF8) != 0) {
                giveUp();
            }
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                break;
            }
        }
        if (bytes_.size() - at_ < length) {
            giveUp();
        }
        const std::string_view out(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        if (!nrbf::validUtf8(out)) {
            giveUp();
        }
        at_ += length;
        return out;
    }
    void expectBytes(const std::vector<std::uint8_t>& expected) {
        if (bytes_.size() - at_ < expected.size() ||
            std::memcmp(bytes_.data() + at_, expected.data(), expected.size()) != 0) {
            giveUp();
        }
        at_ += expected.size();
    }
    void count(std::size_t items) {
        items_ += items;
        if (items_ > MaxItems) {
            giveUp();
        }
    }

    // --- Ids ---------------------------------------------------------------------------------------------------

    Slot& slot(std::int32_t id) {
        // Every id the writer hands out costs at least one byte of the file.
        if (id <= 0 || static_cast<std::size_t>(id) > bytes_.size()) {
            giveUp();
        }
        if (slots_.size() <= static_cast<std::size_t>(id)) {
            // Ids come in rising order, so grow ahead of them rather than one slot at a time.
            slots_.resize(std::max(static_cast<std::size_t>(id) + 1, slots_.size() * 2));
        }
        return slots_[static_cast<std::size_t>(id)];
    }
    void expect(std::int32_t id, Fill fill, void* target, std::int32_t size = 0) {
        Slot& s = slot(id);
        if (s.state != Slot::State::Free) {
            giveUp();
        }
        s.state = Slot::State::Expected;
        s.fill = fill;
        s.target = target;
        s.size = size;
    }
    std::int32_t referenceId() {
        expectByte(9); // MemberReference
        return int32();
    }

    // The class record of a known header: its metadata in full the first time, by id after.
    void classRecord(const DirectWriter::Header& header, std::int32_t id) {
        const std::uint8_t kind = byte();
        if (int32() != id) {
            giveUp();
        }
        if (kind == 1) { // ClassWithId
            const std::int32_t metadataId = int32();
            for (const auto& [known, at] : metadata_) {
                if (at == metadataId) {
                    if (known->classIndex != header.classIndex) {
                        giveUp();
                    }
                    return;
                }
            }
            giveUp();
        }
        if (kind != (header.system ? 4 : 5)) {
            giveUp();
        }
        for (const auto& each : metadata_) {
            if (each.first->classIndex == header.classIndex) {
                giveUp(); // the formatter writes a class's metadata once
            }
        }
        expectBytes(header.bytes);
        metadata_.emplace_back(&header, id);
    }

    // --- Root and records ------------------------------------------------------------------------------------

    template <Record T> T read() {
        // A record's file spends more than sixteen bytes per id: room for that many spares the regrowths.
        slots_.reserve(bytes_.size() / 16 + 16);
        metadata_.reserve(32);
        expectByte(0); // SerializedStreamHeader
        const std::int32_t rootId = int32();
        if (int32() != -1 || int32() != 1 || int32() != 0) {
            giveUp();
        }
        T root{};
        expect(rootId, &fillRecord<T>, &root);
        bool first = true;
        for (;;) {
            if (at_ >= bytes_.size()) {
                giveUp();
            }
            const std::uint8_t kind = bytes_[at_];
            if (kind == 11) { // MessageEnd
                ++at_;
                break;
            }
            if (kind == 12) { // BinaryLibrary
                ++at_;
                const std::int32_t id = int32();
                if (libraryId_ != 0 || id != DirectWriter::LibraryId || text() != Library) {
                    giveUp();
                }
                libraryId_ = id;
                continue;
            }
            if (at_ + 5 > bytes_.size()) {
                giveUp();
            }
            const std::int32_t id = static_cast<std::int32_t>(
                static_cast<std::uint32_t>(bytes_[at_ + 1]) | static_cast<std::uint32_t>(bytes_[at_ + 2]) << 8 |
                static_cast<std::uint32_t>(bytes_[at_ + 3]) << 16 | static_cast<std::uint32_t>(bytes_[at_ + 4]) << 24);
            if (first && id != rootId) {
                giveUp();
            }
            first = false;
            Slot& due = slot(id);
            if (due.state != Slot::State::Expected) {
                giveUp();
            }
            due.state = Slot::State::Done;
            count(1);
            due.fill(*this, due.target, due.size);
        }
        if (at_ != bytes_.size() || libraryId_ == 0) {
            giveUp();
        }
        for (const Slot& each : slots_) {
            if (each.state == Slot::State::Expected) {
                giveUp();
            }
        }
        return root;
    }

    template <Record T> static void fillRecord(DirectReader& r, void* target, std::int32_t) {
        r.classRecord(DirectWriter::recordHeader<T>(), r.currentId());
        T::members(*static_cast<T*>(target), r);
    }

    // The id of the record that starts at the read position (checked again by classRecord).
    [[nodiscard]] std::int32_t currentId() const {
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(bytes_[at_ + 1]) | static_cast<std::uint32_t>(bytes_[at_ + 2]) << 8 |
            static_cast<std::uint32_t>(bytes_[at_ + 3]) << 16 | static_cast<std::uint32_t>(bytes_[at_ + 4]) << 24);
    }

    template <Enumeration E> E readEnum() {
        const std::uint8_t kind = at_ < bytes_.size() ? bytes_[at_] : 0;
        if ((kind != 1 && kind != 5) || bytes_.size() - at_ < 5) {
            giveUp();
        }
        const std::int32_t id = currentId();
        if (id >= 0 || static_cast<std::size_t>(-static_cast<std::int64_t>(id)) > bytes_.size()) {
            giveUp(); // a value type carries a fresh negative id, each its own
        }
        const auto fresh = static_cast<std::size_t>(-static_cast<std::int64_t>(id));
        if (valueIds_.size() <= fresh) {
            valueIds_.resize(fresh + 1, false);
        }
        if (valueIds_[fresh]) {
            giveUp();
        }
        valueIds_[fresh] = true;
        if (libraryId_ == 0) {
            giveUp();
        }
        count(1);
        classRecord(DirectWriter::enumHeader<E>(), id);
        return static_cast<E>(int32());
    }

    void readText(Text& out) {
        const std::uint8_t kind = byte();
        if (kind == 10) { // ObjectNull
            out.reset();
            return;
        }
        const std::int32_t id = int32();
        Slot& s = slot(id);
        if (kind == 6) { // BinaryObjectString
            if (s.state != Slot::State::Free) {
                giveUp();
            }
            s.state = Slot::State::Text;
            s.text = text();
            count(1);
            out = std::string(s.text);
            return;
        }
        if (kind != 9 || s.state != Slot::State::Text) {
            giveUp();
        }
        out = std::string(s.text);
    }

    template <Record R> void readShared(std::shared_ptr<R>& out) {
        if (at_ < bytes_.size() && bytes_[at_] == 10) {
            ++at_;
            out.reset();
            return;
        }
        const std::int32_t id = referenceId();
        Slot& s = slot(id);
        const void* type = R::RecordName.data();
        if (s.sharedType != nullptr) {
            if (s.sharedType != type) {
                giveUp();
            }
            out = std::static_pointer_cast<R>(s.shared);
            return;
        }
        auto object = std::make_shared<R>();
        expect(id, &fillRecord<R>, object.get());
        s.sharedType = type;
        s.shared = object;
        out = std::move(object);
    }

public:
    // The member visitor (T::members calls it once per member, in file order).
    void operator()(std::string_view, std::int32_t& v) { v = int32(); }
    void operator()(std::string_view, float& v) { v = single(); }
    void operator()(std::string_view, bool& v) { v = boolean(); }
    void operator()(std::string_view, Text& v) { readText(v); }
    template <Enumeration E> void operator()(std::string_view, E& v) { v = readEnum<E>(); }
    template <Record R> void operator()(std::string_view, std::shared_ptr<R>& v) { readShared(v); }
    void operator()(std::string_view, std::optional<std::vector<bool>>& v) {
        if (at_ < bytes_.size() && bytes_[at_] == 10) {
            ++at_;
            v.reset();
            return;
        }
        v.emplace();
        expect(referenceId(), &fillBools, &*v);
    }
    template <class Item> void operator()(std::string_view, std::optional<std::vector<Item>>& v) {
        if (at_ < bytes_.size() && bytes_[at_] == 10) {
            ++at_;
            v.reset();
            return;
        }
        v.emplace();
        expect(referenceId(), &fillList<Item>, &*v);
    }

private:
    static void fillBools(DirectReader& r, void* target, std::int32_t) {
        r.expectByte(15); // ArraySinglePrimitive
        (void)r.int32();
        const std::int32_t length = r.int32();
        r.expectByte(1); // Boolean
        if (length < 0 || r.bytes_.size() - r.at_ < static_cast<std::size_t>(length)) {
            r.giveUp();
        }
        r.count(static_cast<std::size_t>(length));
        auto& out = *static_cast<std::vector<bool>*>(target);
        out.resize(static_cast<std::size_t>(length));
        for (std::int32_t i = 0; i < length; ++i) {
            out[static_cast<std::size_t>(i)] = r.boolean();
        }
    }

    template <class Item> static void fillList(DirectReader& r, void* target, std::int32_t) {
        r.classRecord(DirectWriter::listHeader<Item>(), r.currentId());
        const std::int32_t itemsId = r.referenceId();
        const std::int32_t size = r.int32();
        (void)r.int32(); // _version
        if (size < 0) {
            r.giveUp();
        }
        r.expect(itemsId, &fillItems<Item>, target, size);
    }

    // Null slots from the read position: 0 when the slot holds something else.
    std::size_t nulls() {
        if (at_ >= bytes_.size()) {
            giveUp();
        }
        switch (bytes_[at_]) {
        case 10:
            ++at_;
            return 1;
        case 13: {
            ++at_;
            const std::size_t run = byte();
            if (run == 0) {
                giveUp();
            }
            return run;
        }
        case 14: {
            ++at_;
            const std::int32_t run = int32();
            if (run <= 0) {
                giveUp();
            }
            return static_cast<std::size_t>(run);
        }
        default:
            return 0;
        }
    }

    template <class Item> static void fillItems(DirectReader& r, void* target, std::int32_t size) {
        auto& out = *static_cast<std::vector<Item>*>(target);
        std::int32_t length = 0;
        if constexpr (std::is_same_v<Item, std::string>) {
            r.expectByte(16); // ArraySingleObject
            (void)r.int32();
            length = r.int32();
        } else {
            r.expectByte(7); // BinaryArray
            (void)r.int32();
            r.expectByte(0);
            if (r.int32() != 1) {
                r.giveUp();
            }
            length = r.int32();
            r.expectBytes(DirectWriter::itemArrayType<Item>());
        }
        if (length < size) {
            r.giveUp();
        }
        r.count(static_cast<std::size_t>(length));
        out.resize(static_cast<std::size_t>(size));
        const auto used = static_cast<std::size_t>(size);
        const auto slots = static_cast<std::size_t>(length);
        for (std::size_t i = 0; i < slots;) {
            if constexpr (!Enumeration<Item>) {
                if (const std::size_t run = r.nulls(); run != 0) {
                    if (run > slots - i) {
                        r.giveUp();
                    }
                    if constexpr (IsSharedPtr<Item>::value) {
                        i += run; // null entries of a list that may hold nulls; past its size, unused slots
                        continue;
                    } else {
                        if (i < used) {
                            r.giveUp(); // a null where the list holds a value: the generic reader names it
                        }
                        i += run;
                        continue;
                    }
                }
            }
            if (i >= used) {
                if constexpr (Enumeration<Item>) {
                    (void)r.readEnum<Item>(); // unused slots of an enumeration's array hold zero values
                    ++i;
                    continue;
                } else {
                    r.giveUp(); // something past the size: not the known layout
                }
            }
            r.readItem(out[i]);
            ++i;
        }
    }

    template <class Item> void readItem(Item& out) {
        if constexpr (std::is_same_v<Item, std::string>) {
            Text text;
            readText(text);
            if (!text) {
                giveUp();
            }
            out = std::move(*text);
        } else if constexpr (IsSharedPtr<Item>::value) {
            readShared(out);
        } else if constexpr (Enumeration<Item>) {
            out = readEnum<Item>();
        } else {
            expect(referenceId(), &fillRecord<Item>, &out);
        }
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    std::size_t items_ = 0;
    std::int32_t libraryId_ = 0;
    std::vector<Slot> slots_;
    std::vector<bool> valueIds_; // the negative ids of inline values met so far, by their magnitude
    std::vector<std::pair<const DirectWriter::Header*, std::int32_t>> metadata_;
};

} // namespace game::record
