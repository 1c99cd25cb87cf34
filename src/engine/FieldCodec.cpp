/*
 * Turns parsed JSON values into typed engine fields, and refuses a value of the wrong shape
 * through context.fail, which throws and so never returns to the reader. The number readers build
 * on each other: readFloats uses readFloat, which uses readDouble, and rotations and colour arrays
 * rest on those. References to objects cannot be resolved while the tree is still being built, so
 * they are only queued here, on a list that the context points to.
 */
#include "engine/FieldCodec.h"

#include "engine/BuildList.h"
#include "engine/Transform.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/EnumNames.h"

namespace engine {

void FieldReadContext::deferReference(std::string path,
                                      std::function<void(GameObject*, const FieldReadContext&)> resolve) {
    // A null queue means this context takes no references; fail throws, so the push below has a
    // list to write to.
    if (deferred == nullptr) {
        fail("object references are not allowed here");
    }
    // The file, object and field are copied because the context moves on to other fields before
    // the resolver runs, and a late failure must still name the place where the path was authored.
    deferred->push_back({std::move(path), file, object, field, std::move(resolve)});
}

std::size_t readArraySize(const nlohmann::json& value, const FieldReadContext& context) {
    if (!value.is_array()) {
        context.fail("expected an array");
    }
    return value.size();
}

// The index must be below the size given by readArraySize; the const operator[] does no range
// check of its own.
const nlohmann::json& arrayElement(const nlohmann::json& value, std::size_t index) {
    return value[index];
}

// Null returns false and leaves out untouched, so the caller decides what an absent text means.
bool readOptionalString(const nlohmann::json& value, std::string& out, const FieldReadContext& context) {
    if (value.is_null()) {
        return false;
    }
    readString(value, out, context);
    return true;
}

bool readTextIfText(const nlohmann::json& value, std::string& out) {
    if (!value.is_string()) {
        return false;
    }
    out = value.get<std::string>();
    return true;
}

void readBool(const nlohmann::json& value, bool& out, const FieldReadContext& context) {
    if (!value.is_boolean()) {
        context.fail("expected true or false");
    }
    out = value.get<bool>();
}

void readInt(const nlohmann::json& value, int& out, const FieldReadContext& context) {
    if (value.is_number_integer()) {
        // Reading into 64 bits first lets a value such as 3000000000 be refused, where a direct
        // narrowing to int would change it.
        const auto wide = value.get<std::int64_t>();
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
            context.fail("integer out of range");
        }
        out = static_cast<int>(wide);
        return;
    }
    if (value.is_number_unsigned()) {
        context.fail("integer out of range");
    }
    // A number written as 2.0 is stored as floating point and ends here, although its value is
    // whole.
    context.fail("expected an integer");
}

void readDouble(const nlohmann::json& value, double& out, const FieldReadContext& context) {
    if (!value.is_number()) {
        context.fail("expected a number");
    }
    out = value.get<double>();
    if (!std::isfinite(out)) {
        context.fail("expected a finite number");
    }
}

void readFloat(const nlohmann::json& value, float& out, const FieldReadContext& context) {
    double wide = 0.0;
    readDouble(value, wide, context);
    // Compared as a double, before the cast, since converting a value beyond the float range is
    // undefined: 1e39 is refused here.
    if (std::abs(wide) > std::numeric_limits<float>::max()) {
        context.fail("number out of float range");
    }
    out = static_cast<float>(wide);
}

void readString(const nlohmann::json& value, std::string& out, const FieldReadContext& context) {
    if (!value.is_string()) {
        context.fail("expected a string");
    }
    out = value.get<std::string>();
}

// The caller provides room for count floats. Elements are written as they are read, so a failure
// at a later one leaves the earlier ones already changed.
void readFloats(const nlohmann::json& value, float* out, int count, const FieldReadContext& context) {
    if (!value.is_array() || value.size() != static_cast<std::size_t>(count)) {
        context.fail("expected an array of " + std::to_string(count) + " numbers");
    }
    for (int i = 0; i < count; ++i) {
        readFloat(value[static_cast<std::size_t>(i)], out[i], context);
    }
}

void readQuat(const nlohmann::json& value, glm::quat& out, const FieldReadContext& context) {
    if (value.is_array() && value.size() == 3) {
        glm::vec3 euler;
        readFloats(value, &euler.x, 3, context);
        out = Transform::fromEuler(euler);
        return;
    }
    if (value.is_array() && value.size() == 4) {
        float q[4];
        readFloats(value, q, 4, context);
        // The glm constructor takes w first while content puts it last, so the authored [0, 0, 0,
        // 1] becomes w = 1, the identity.
        const glm::quat rotation(q[3], q[0], q[1], q[2]);
        // A length near zero gives no direction to normalise. Any other length is accepted and
        // scaled to one, so [0, 0, 0, 2] also yields the identity.
        if (glm::length(rotation) < 1e-6f) {
            context.fail("a rotation quaternion cannot be zero");
        }
        out = glm::normalize(rotation);
        return;
    }
    context.fail("expected euler degrees [x, y, z] or a quaternion [x, y, z, w]");
}

namespace {
// Gives 0 to 15, or -1 for a character that is not a hex digit; readColor relies on the negative
// value to spot bad text.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}
} // namespace

void readColor(const nlohmann::json& value, Color& out, const FieldReadContext& context) {
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // Alpha stays at 1 when only three channels are authored. Array channels are not clamped,
        // so values above 1 pass through.
        float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (std::size_t i = 0; i < value.size(); ++i) {
            readFloat(value[i], channels[i], context);
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return;
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (text.size() == 7 || text.size() == 9) {
            if (text[0] == '#') {
                float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
                bool good = true;
                // Each step takes two digits after the '#'. For "#FF8000", i runs 0, 2, 4 and
                // gives 1, 128 / 255 (about 0.5) and 0; nine characters add i = 6 for alpha.
                for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
                    const int high = hexDigit(text[i + 1]);
                    const int low = hexDigit(text[i + 2]);
                    // A bad digit does not end the loop; it clears the flag, and the channels are
                    // then dropped.
                    good = good && high >= 0 && low >= 0;
                    channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
                }
                if (good) {
                    out = {channels[0], channels[1], channels[2], channels[3]};
                    return;
                }
            }
        }
    }
    context.fail("expected a colour [r, g, b(, a)] or \"#RRGGBB(AA)\"");
}

void readPrefabRef(const nlohmann::json& value, PrefabRef& out, const FieldReadContext& context) {
    if (value.is_null()) {
        out.path.clear();
        return;
    }
    std::string path;
    readString(value, path, context);
    // An empty string skips the check and is stored as an empty path, the same result as null.
    if (!path.empty() && !isSafeContentPath(path)) {
        context.fail("\"" + path + "\" is not a plain resource path");
    }
    out.path = std::move(path);
}

// Null and an empty string both return false, on which the Ref codec resets the field instead of
// queueing a lookup.
bool readReferencePath(const nlohmann::json& value, std::string& path, const FieldReadContext& context) {
    if (value.is_null()) {
        return false;
    }
    readString(value, path, context);
    if (path.empty()) {
        return false;
    }
    return true;
}

} // namespace engine
