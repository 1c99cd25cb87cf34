#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace game::record {

// The ids handed out during one record write, by object address or by text. Open addressing in one array: a write
// meets a few dozen to a few hundred keys, and a node per key (what a standard map allocates) cost more than the
// rest of the write. The keys are views: what they point at (the record being written) outlives the table.
template <class Key> class IdTable {
public:
    // The id already held for the key, or `fresh` stored for it; the flag says whether it was stored now.
    std::pair<std::int32_t, bool> findOrAdd(const Key& key, std::int32_t fresh) {
        if ((count_ + 1) * 4 > entries_.size() * 3) {
            grow();
        }
        const std::uint64_t hash = hashOf(key);
        const std::size_t mask = entries_.size() - 1;
        for (std::size_t at = static_cast<std::size_t>(hash) & mask;; at = (at + 1) & mask) {
            Entry& entry = entries_[at];
            if (!entry.used) {
                entry = Entry{key, hash, fresh, true};
                ++count_;
                return {fresh, true};
            }
            if (entry.hash == hash && entry.key == key) {
                return {entry.id, false};
            }
        }
    }

    // Room for about `keys` keys before the first regrowth.
    void reserve(std::size_t keys) {
        std::size_t size = 64;
        while (size * 3 < keys * 4) {
            size *= 2;
        }
        if (size > entries_.size()) {
            rehash(size);
        }
    }

private:
    struct Entry {
        Key key{};
        std::uint64_t hash = 0;
        std::int32_t id = 0;
        bool used = false;
    };

    static std::uint64_t hashOf(const Key& key) {
        if constexpr (std::is_pointer_v<Key>) {
            // Addresses differ in their middle bits; the multiply spreads them over the bits the mask keeps.
            return (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key)) >> 4) * 0x9E3779B97F4A7C15ull;
        } else {
            return std::hash<Key>{}(key);
        }
    }

    void grow() { rehash(entries_.empty() ? 64 : entries_.size() * 2); }

    void rehash(std::size_t size) {
        std::vector<Entry> old = std::move(entries_);
        entries_.assign(size, Entry{});
        count_ = 0;
        const std::size_t mask = entries_.size() - 1;
        for (const Entry& each : old) {
            if (!each.used) {
                continue;
            }
            std::size_t at = static_cast<std::size_t>(each.hash) & mask;
            while (entries_[at].used) {
                at = (at + 1) & mask;
            }
            entries_[at] = each;
            ++count_;
        }
    }

    std::vector<Entry> entries_;
    std::size_t count_ = 0;
};

} // namespace game::record
