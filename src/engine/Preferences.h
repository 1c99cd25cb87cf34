#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Small key-value settings kept in a JSON file in the data folder. Writes are atomic (a temporary file of their
// own renamed over the old one). A file that cannot be read (corrupt, far too large, not a file) is reported, kept
// aside under the first free ".corrupt" name and replaced by defaults; when it cannot be moved it is never
// written over.
class Preferences {
public:
    explicit Preferences(std::filesystem::path file);

    [[nodiscard]] static Preferences& current();
    static constexpr const char* fileName = "preferences.json";

    [[nodiscard]] int getInt(std::string_view key, int fallback = 0) const;
    [[nodiscard]] float getFloat(std::string_view key, float fallback = 0.0f) const;
    [[nodiscard]] std::string getString(std::string_view key, std::string_view fallback = {}) const;
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string value);
    [[nodiscard]] bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    // False (with a log line) when the file could not be written; the values stay in memory.
    bool save();
    [[nodiscard]] bool dirty() const noexcept { return dirty_; }

private:
    void load();
    using Value = std::variant<int, float, std::string>;
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    bool blocked_ = false; // an unreadable file that could not be moved aside is in the way
};

} // namespace engine
