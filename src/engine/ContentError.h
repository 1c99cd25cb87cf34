#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A broken content file: names the file, the object (path) and the field. Thrown while reading content and
// caught at the load boundary (scene load, Resources::load), which reports it; never crosses the frame loop.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string object, std::string field, const std::string& problem);

    [[nodiscard]] const std::string& file() const noexcept { return file_; }
    [[nodiscard]] const std::string& object() const noexcept { return object_; }
    [[nodiscard]] const std::string& field() const noexcept { return field_; }

private:
    std::string file_;
    std::string object_;
    std::string field_;
};

} // namespace engine
