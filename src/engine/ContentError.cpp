/*
 * Joins file, object, field and problem into the exception's message, leaving out an object or
 * field that is empty.
 */
#include "engine/ContentError.h"

namespace engine {

namespace {
std::string describe(const std::string& file, const std::string& object, const std::string& field,
                     const std::string& problem) {
    std::string text = file;
    if (!object.empty()) {
        text += ": object \"" + object + "\"";
    }
    if (!field.empty()) {
        text += ": field \"" + field + "\"";
    }
    return text + ": " + problem;
}
} // namespace

// The base is initialized first, so describe reads the strings before they are moved into the
// members.
ContentError::ContentError(std::string file, std::string object, std::string field, const std::string& problem)
    : std::runtime_error(describe(file, object, field, problem)), file_(std::move(file)), object_(std::move(object)),
      field_(std::move(field)) {}

} // namespace engine
