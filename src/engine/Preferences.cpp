/*
 * Keeps typed settings in an in-memory map and moves them to and from one JSON file. The
 * constructor loads the file once; after that the getters and setters work on the map alone, and
 * nothing reaches the disk until save() is called. Loading is all or nothing: one bad value
 * rejects the whole file, and the map stays empty so that callers get their fallbacks. A rejected
 * file that could not be moved aside sets blocked_, which makes each later save() refuse to write.
 */
#include "engine/Preferences.h"

#include "engine/DataFile.h"
#include "engine/Engine.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine {

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

Preferences& Preferences::current() {
    return Engine::current().preferences();
}

namespace {

// A preferences file holds a handful of keys; a file far larger than that is not one and is not read in.
constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
// One object of plain values: nothing in it nests.
constexpr int kMaxDepth = 1;

// Thrown from the parse callback to end the parse early. It does not derive from the JSON
// library's exception, so load() catches it separately and gives its own reason.
struct TooDeep {};

// The first name beside the file that holds nothing yet: an earlier unreadable file stays where it was kept.
std::filesystem::path freeAsideName(const std::filesystem::path& file) {
    std::error_code error;
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path aside = file;
        aside += n == 1 ? std::string(".corrupt") : ".corrupt-" + std::to_string(n);
        // symlink_status looks at the link itself, so a dangling link counts as a taken name. The
        // names run from .corrupt and .corrupt-2 up to .corrupt-9999.
        if (!std::filesystem::exists(std::filesystem::symlink_status(aside, error))) {
            return aside;
        }
    }
    return {};
}

} // namespace

void Preferences::load() {
    if (file_.empty()) {
        return;
    }
    const DataFile::Contents contents = DataFile::read(file_, kMaxFileBytes);
    // A missing file is no error: the map stays empty, blocked_ stays false and save() can create
    // the file.
    if (contents.status == DataFile::Status::Missing) {
        return;
    }
    std::string why = contents.error;
    // Filled apart from values_, so a file rejected halfway leaves no partial settings behind.
    std::map<std::string, Value, std::less<>> values;
    if (contents.ok()) {
        try {
            const nlohmann::json document =
                nlohmann::json::parse(contents.bytes, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
                    // The outer object starts at depth 0 and its keys and values report depth 1.
                    // {"a":{"b":1}} reaches depth 2 at "b" and stops here; an empty {} or [] as a
                    // value stays at depth 1 and is turned away by the type checks below.
                    if (depth > kMaxDepth) {
                        throw TooDeep{};
                    }
                    return true;
                });
            if (!document.is_object()) {
                why = "it is not one JSON object";
            }
            for (const auto& [key, value] : document.items()) {
                // The range is checked before the narrowing cast: 3000000000 is above INT32_MAX,
                // matches no later branch and so rejects the file instead of turning into another
                // number.
                if (value.is_number_integer() && value.get<std::int64_t>() >= INT32_MIN &&
                    value.get<std::int64_t>() <= INT32_MAX) {
                    values.emplace(key, static_cast<int>(value.get<std::int64_t>()));
                } else if (value.is_number_float()) {
                    values.emplace(key, value.get<float>());
                } else if (value.is_string()) {
                    values.emplace(key, value.get<std::string>());
                } else if (why.empty()) {
                    why = "the value of \"" + key + "\" is not a number or a text";
                }
            }
        } catch (const nlohmann::json::exception& error) {
            why = std::string("it is not valid JSON: ") + error.what();
        } catch (const TooDeep&) {
            why = "its values nest, and a preferences file holds plain values only";
        }
    }
    if (why.empty()) {
        values_ = std::move(values);
        return;
    }
    // Moved aside so nothing is lost when the defaults are written; kept in place, and never written over, when
    // it cannot be moved.
    std::error_code error;
    const std::filesystem::path aside = freeAsideName(file_);
    if (!aside.empty()) {
        std::filesystem::rename(file_, aside, error);
    }
    if (aside.empty() || error) {
        blocked_ = true;
        Log::error("preferences file ", file_.string(), " is unreadable (", why,
                   ") and could not be moved aside; defaults used, and it is not written over");
        return;
    }
    Log::error("preferences file ", file_.string(), " is unreadable (", why, "); kept as ", aside.string(),
               " and defaults used");
}

// The stored type must match, as no getter converts. A 1 typed into the file loads as an int, so
// getFloat() returns its fallback for it; 1.0 would load as a float.
int Preferences::getInt(std::string_view key, int fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return fallback;
    }
    if (const int* value = std::get_if<int>(&found->second)) {
        return *value;
    }
    return fallback;
}

float Preferences::getFloat(std::string_view key, float fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return fallback;
    }
    if (const float* value = std::get_if<float>(&found->second)) {
        return *value;
    }
    return fallback;
}

std::string Preferences::getString(std::string_view key, std::string_view fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return std::string(fallback);
    }
    if (const std::string* value = std::get_if<std::string>(&found->second)) {
        return *value;
    }
    return std::string(fallback);
}

// Replaces the value together with its type, so setInt() on a key that held a float makes
// getFloat() fall back. dirty_ is set even when the value is unchanged.
void Preferences::setInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

void Preferences::setFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

void Preferences::setString(std::string_view key, std::string value) {
    values_.insert_or_assign(std::string(key), std::move(value));
    dirty_ = true;
}

bool Preferences::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Preferences::deleteKey(std::string_view key) {
    if (const auto found = values_.find(key); found != values_.end()) {
        values_.erase(found);
        dirty_ = true;
    }
}

void Preferences::deleteAll() {
    values_.clear();
    dirty_ = true;
}

bool Preferences::save() {
    nlohmann::json document = nlohmann::json::object();
    // The type held decides the JSON type, so load() gets the same type back. JSON has no NaN or
    // infinity; the library would write null, which load() rejects along with the whole file, so
    // such floats are saved as 0.0.
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value)) {
            document[key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            // JSON writes a float with a decimal point even when whole, so it reads back as a float.
            document[key] = std::isfinite(*f) ? static_cast<double>(*f) : 0.0;
        } else {
            document[key] = std::get<std::string>(value);
        }
    }
    if (blocked_) {
        Log::error("preferences not saved: the unreadable ", file_.string(), " is still in its place");
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    if (const std::string why = DataFile::write(file_, document.dump(2)); !why.empty()) {
        Log::error("preferences not saved to ", file_.string(), ": ", why);
        return false;
    }
    // Cleared only after a successful write, so a failed save still counts as pending.
    dirty_ = false;
    return true;
}

} // namespace engine
