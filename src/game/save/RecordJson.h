#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "game/save/RecordTraits.h"

// A record to and from JSON, for the save tools (`sagebrush save show` and `save write`).
namespace game {
namespace record {

// Record -> JSON. Floats are stored as the exact double of the float (the printer writes them back as
// the shortest float text); non-finite floats become the texts "NaN", "Infinity", "-Infinity".
// An object held in more than one place is written in full once, with "$id": N as its first key, and as
// {"$ref": N} wherever it is held again, so the sharing survives a trip through the JSON.
class JsonWriter {
public:
    template <Record T> [[nodiscard]] nlohmann::ordered_json root(const T& value) {
        HolderCounter{holders_}.visit(value);
        return record(value);
    }

private:
    template <Record T> nlohmann::ordered_json record(const T& value) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        Sink sink{*this, out};
        T::members(value, sink);
        return out;
    }

    struct Sink {
        JsonWriter& writer;
        nlohmann::ordered_json& out;
        template <class M> void operator()(std::string_view name, const M& v) {
            out[std::string(name)] = writer.json(v);
        }
    };

    // Counts the holders of every shared object, in the order the JSON is written.
    struct HolderCounter {
        std::unordered_map<const void*, std::size_t>& holders;
        template <Record R> void visit(const R& v) { R::members(v, *this); }
        template <class M> void operator()(std::string_view, const M& v) { count(v); }
        template <class M> void count(const M&) {}
        template <Record R> void count(const R& v) { visit(v); }
        template <Record R> void count(const std::shared_ptr<R>& v) {
            if (v && ++holders[v.get()] == 1) {
                visit(*v);
            }
        }
        template <class Item> void count(const std::optional<std::vector<Item>>& v) {
            if (v) {
                for (const auto& each : *v) {
                    count(static_cast<const Item&>(each));
                }
            }
        }
    };

    static nlohmann::ordered_json json(std::int32_t v) { return v; }
    static nlohmann::ordered_json json(bool v) { return v; }
    static nlohmann::ordered_json json(float v);
    static nlohmann::ordered_json json(const std::string& v) { return v; }
    static nlohmann::ordered_json json(const Text& v) { return v ? nlohmann::ordered_json(*v) : nullptr; }
    template <Enumeration E> static nlohmann::ordered_json json(E v) { return static_cast<std::int32_t>(v); }
    template <Record R> nlohmann::ordered_json json(const R& v) { return record(v); }
    template <Record R> nlohmann::ordered_json json(const std::shared_ptr<R>& v) {
        if (!v) {
            return nullptr;
        }
        const auto held = holders_.find(v.get());
        if (held == holders_.end() || held->second < 2) {
            return record(*v);
        }
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        if (const auto known = ids_.find(v.get()); known != ids_.end()) {
            out["$ref"] = known->second;
            return out;
        }
        const auto id = static_cast<std::int64_t>(ids_.size()) + 1;
        ids_.emplace(v.get(), id);
        out["$id"] = id;
        nlohmann::ordered_json members = record(*v);
        for (auto& each : members.items()) {
            out[each.key()] = std::move(each.value());
        }
        return out;
    }
    template <class Item> nlohmann::ordered_json json(const std::optional<std::vector<Item>>& v) {
        if (!v) {
            return nullptr;
        }
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const auto& each : *v) {
            array.push_back(json(static_cast<const Item&>(each)));
        }
        return array;
    }

    std::unordered_map<const void*, std::size_t> holders_;
    std::unordered_map<const void*, std::int64_t> ids_;
};

// JSON -> record. Members the JSON leaves out keep the record's defaults; unknown members and wrong kinds
// throw RecordError naming the path. {"$ref": N} is the object that an earlier "$id": N introduced.
class JsonReader {
public:
    // `ignored` lists keys of this object that are not members ("$record" at the root).
    template <Record T>
    [[nodiscard]] T record(const nlohmann::ordered_json& object, const std::string& path,
                           std::span<const std::string_view> ignored = {}) {
        if (!object.is_object()) {
            fail(path, "expected an object of " + std::string(T::RecordName), object);
        }
        T value{};
        std::unordered_set<std::string_view> known(ignored.begin(), ignored.end());
        Source source{*this, object, path, known};
        T::members(value, source);
        for (const auto& each : object.items()) {
            if (!known.contains(each.key())) {
                throw RecordError(path + "." + each.key() + ": not a member of " + std::string(T::RecordName));
            }
        }
        return value;
    }

    [[noreturn]] static void fail(const std::string& path, std::string_view expected,
                                  const nlohmann::ordered_json& found);

private:
    struct Source {
        JsonReader& reader;
        const nlohmann::ordered_json& object;
        const std::string& path;
        std::unordered_set<std::string_view>& known;

        template <class M> void operator()(std::string_view name, M& out) const {
            known.insert(name);
            const auto found = object.find(name);
            if (found != object.end()) {
                reader.read(*found, path + "." + std::string(name), out);
            }
        }
    };

    struct SharedObject {
        std::string_view recordName;
        std::shared_ptr<void> object;
    };

    static void read(const nlohmann::ordered_json& j, const std::string& path, std::int32_t& out);
    static void read(const nlohmann::ordered_json& j, const std::string& path, float& out);
    static void read(const nlohmann::ordered_json& j, const std::string& path, bool& out);
    static void read(const nlohmann::ordered_json& j, const std::string& path, std::string& out);
    static void read(const nlohmann::ordered_json& j, const std::string& path, Text& out);

    template <Enumeration E> static void read(const nlohmann::ordered_json& j, const std::string& path, E& out) {
        std::int32_t value = 0;
        read(j, path, value);
        out = static_cast<E>(value);
    }
    template <Record R> void read(const nlohmann::ordered_json& j, const std::string& path, R& out) {
        out = record<R>(j, path);
    }
    template <Record R> void read(const nlohmann::ordered_json& j, const std::string& path, std::shared_ptr<R>& out) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        if (j.is_object() && j.contains("$ref")) {
            out = std::static_pointer_cast<R>(reference(j, path, R::RecordName));
            return;
        }
        static constexpr std::string_view idKey[] = {"$id"};
        const bool named = j.is_object() && j.contains("$id");
        const auto ignored = named ? std::span<const std::string_view>(idKey) : std::span<const std::string_view>();
        out = std::make_shared<R>(record<R>(j, path, ignored));
        if (named) {
            define(j.at("$id"), path, R::RecordName, out);
        }
    }
    template <class Item>
    void read(const nlohmann::ordered_json& j, const std::string& path, std::optional<std::vector<Item>>& out) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        if (!j.is_array()) {
            fail(path, "an array or null", j);
        }
        std::vector<Item> result;
        result.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            Item each{};
            read(j[i], path + "[" + std::to_string(i) + "]", each);
            result.push_back(std::move(each));
        }
        out = std::move(result);
    }

    [[nodiscard]] std::shared_ptr<void> reference(const nlohmann::ordered_json& j, const std::string& path,
                                                  std::string_view recordName) const;
    void define(const nlohmann::ordered_json& id, const std::string& path, std::string_view recordName,
                std::shared_ptr<void> object);

    std::unordered_map<std::int64_t, SharedObject> shared_;
};

// Prints JSON with two-space indentation, arrays of plain values on one line, and floats as the shortest
// text that reads back to the same single-precision value.
[[nodiscard]] std::string printJson(const nlohmann::ordered_json& value);

template <Record T> [[nodiscard]] nlohmann::ordered_json toJson(const T& value) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["$record"] = std::string(T::RecordName);
    nlohmann::ordered_json members = JsonWriter{}.root(value);
    for (auto& each : members.items()) {
        out[each.key()] = std::move(each.value());
    }
    return out;
}

// Throws RecordError.
template <Record T> [[nodiscard]] T fromJson(const nlohmann::ordered_json& object) {
    static constexpr std::string_view ignored[] = {"$record"};
    return JsonReader{}.record<T>(object, std::string(T::RecordName), ignored);
}

} // namespace record
} // namespace game
