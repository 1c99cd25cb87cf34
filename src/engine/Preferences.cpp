#include "engine/Preferences.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

Preferences& Preferences::current() {
    return Engine::current().preferences();
}

void Preferences::load() {
    std::error_code error;
    if (file_.empty() || !std::filesystem::exists(file_, error)) {
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    bool good = static_cast<bool>(in) || in.eof();
    std::map<std::string, Value, std::less<>> values;
    try {
        const nlohmann::json document = nlohmann::json::parse(text.str());
        good = good && document.is_object();
        if (good) {
            for (const auto& [key, value] : document.items()) {
                if (value.is_number_integer() && value.get<std::int64_t>() >= INT32_MIN &&
                    value.get<std::int64_t>() <= INT32_MAX) {
                    values.emplace(key, static_cast<int>(value.get<std::int64_t>()));
                } else if (value.is_number_float()) {
                    values.emplace(key, value.get<float>());
                } else if (value.is_string()) {
                    values.emplace(key, value.get<std::string>());
                } else {
                    good = false;
                }
            }
        }
    } catch (const nlohmann::json::exception&) {
        good = false;
    }
    if (!good) {
        // Kept aside so nothing is lost when the defaults are written over it.
        std::filesystem::path aside = file_;
        aside += ".corrupt";
        std::filesystem::rename(file_, aside, error);
        Log::error("preferences file ", file_.string(), " is unreadable; kept as ", aside.string(),
                   " and defaults used");
        return;
    }
    values_ = std::move(values);
}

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
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    std::filesystem::path temporary = file_;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << document.dump(2);
        out.flush();
        if (!out) {
            Log::error("preferences not saved: cannot write ", temporary.string());
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, file_, error);
    if (error) {
        Log::error("preferences not saved: ", error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    dirty_ = false;
    return true;
}

} // namespace engine
