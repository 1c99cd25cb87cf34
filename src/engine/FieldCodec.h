#pragma once

#include "engine/Color.h"
#include "engine/ContentError.h"
#include "engine/GameObject.h"
#include "engine/PrefabRef.h"
#include "engine/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class GameObject;

// What a field reader knows: where it is (for error messages) and how to defer object references until the
// whole scene or template is built.
class FieldReadContext {
public:
    std::string file;
    std::string object; // path of the object being read
    std::string field;

    [[noreturn]] void fail(const std::string& problem) const { throw ContentError(file, object, field, problem); }
    // The resolver gets the object at the path (nullptr when absent, which it reports through fail()).
    void deferReference(std::string path, std::function<void(GameObject*, const FieldReadContext&)> resolve);

    struct Deferred {
        std::string path;
        std::string file, object, field;
        std::function<void(GameObject*, const FieldReadContext&)> resolve;
    };
    std::vector<Deferred>* deferred = nullptr;
};

// Maps originals to clones while instantiate copies an object tree, so references inside it follow the copy.
class CloneContext {
public:
    std::unordered_map<ObjectId, Object*> map;
    [[nodiscard]] Object* remap(Object* original) const {
        if (original == nullptr) {
            return nullptr;
        }
        auto found = map.find(original->id());
        return found != map.end() ? found->second : original;
    }
};

// Reads one authored value into a field and copies it on clone. Specialise FieldCodec<YourType> (read and copy)
// to author a new field type; enums (as int), vectors and Refs are covered generically.
template <class T, class Enable = void> struct FieldCodec;

void readBool(const nlohmann::json& value, bool& out, const FieldReadContext& context);
void readInt(const nlohmann::json& value, int& out, const FieldReadContext& context);
void readFloat(const nlohmann::json& value, float& out, const FieldReadContext& context);
void readDouble(const nlohmann::json& value, double& out, const FieldReadContext& context);
void readString(const nlohmann::json& value, std::string& out, const FieldReadContext& context);
void readFloats(const nlohmann::json& value, float* out, int count, const FieldReadContext& context);
void readQuat(const nlohmann::json& value, glm::quat& out, const FieldReadContext& context);
void readColor(const nlohmann::json& value, Color& out, const FieldReadContext& context);
void readPrefabRef(const nlohmann::json& value, PrefabRef& out, const FieldReadContext& context);
// Accepts a string path or null; null leaves the reference empty.
[[nodiscard]] bool readReferencePath(const nlohmann::json& value, std::string& path, const FieldReadContext& context);

// A text, or null (false).
[[nodiscard]] bool readOptionalString(const nlohmann::json& value, std::string& out, const FieldReadContext& context);

// An asset authored by its name; null leaves the field empty. find gives the asset or nullptr; a name it does not
// know fails as `no <kind> "<name>" in the <table>`, leaving the field as it was.
template <class Asset, class Find>
void readAssetByName(const nlohmann::json& value, std::shared_ptr<Asset>& out, const FieldReadContext& context,
                     Find&& find, std::string_view kind, std::string_view table) {
    std::string name;
    if (!readOptionalString(value, name, context)) {
        out.reset();
        return;
    }
    std::shared_ptr<Asset> found = find(name);
    if (!found) {
        context.fail("no " + std::string(kind) + " \"" + name + "\" in the " + std::string(table));
    }
    out = std::move(found);
}

template <class T> struct PlainCopy {
    static void copy(const T& source, T& target, const CloneContext&) { target = source; }
};

template <> struct FieldCodec<bool> : PlainCopy<bool> {
    static void read(const nlohmann::json& v, bool& out, FieldReadContext& c) { readBool(v, out, c); }
};
template <> struct FieldCodec<int> : PlainCopy<int> {
    static void read(const nlohmann::json& v, int& out, FieldReadContext& c) { readInt(v, out, c); }
};
template <> struct FieldCodec<float> : PlainCopy<float> {
    static void read(const nlohmann::json& v, float& out, FieldReadContext& c) { readFloat(v, out, c); }
};
template <> struct FieldCodec<double> : PlainCopy<double> {
    static void read(const nlohmann::json& v, double& out, FieldReadContext& c) { readDouble(v, out, c); }
};
template <> struct FieldCodec<std::string> : PlainCopy<std::string> {
    static void read(const nlohmann::json& v, std::string& out, FieldReadContext& c) { readString(v, out, c); }
};
template <> struct FieldCodec<glm::vec2> : PlainCopy<glm::vec2> {
    static void read(const nlohmann::json& v, glm::vec2& out, FieldReadContext& c) { readFloats(v, &out.x, 2, c); }
};
template <> struct FieldCodec<glm::vec3> : PlainCopy<glm::vec3> {
    static void read(const nlohmann::json& v, glm::vec3& out, FieldReadContext& c) { readFloats(v, &out.x, 3, c); }
};
template <> struct FieldCodec<glm::vec4> : PlainCopy<glm::vec4> {
    static void read(const nlohmann::json& v, glm::vec4& out, FieldReadContext& c) { readFloats(v, &out.x, 4, c); }
};
// Authored as euler degrees [x, y, z] or a quaternion [x, y, z, w].
template <> struct FieldCodec<glm::quat> : PlainCopy<glm::quat> {
    static void read(const nlohmann::json& v, glm::quat& out, FieldReadContext& c) { readQuat(v, out, c); }
};
// Authored as [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
template <> struct FieldCodec<Color> : PlainCopy<Color> {
    static void read(const nlohmann::json& v, Color& out, FieldReadContext& c) { readColor(v, out, c); }
};
template <> struct FieldCodec<PrefabRef> : PlainCopy<PrefabRef> {
    static void read(const nlohmann::json& v, PrefabRef& out, FieldReadContext& c) { readPrefabRef(v, out, c); }
};

template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E> {
    static void read(const nlohmann::json& v, E& out, FieldReadContext& c) {
        int value = 0;
        readInt(v, value, c);
        out = static_cast<E>(value);
    }
};

// The element count of an authored array (fails naming the field when the value is not one), and one element.
[[nodiscard]] std::size_t readArraySize(const nlohmann::json& value, const FieldReadContext& context);
[[nodiscard]] const nlohmann::json& arrayElement(const nlohmann::json& value, std::size_t index);

template <class T> struct FieldCodec<std::vector<T>> {
    static void read(const nlohmann::json& v, std::vector<T>& out, FieldReadContext& c) {
        const std::size_t size = readArraySize(v, c);
        // Sized once, so deferred references into the elements stay valid.
        out.assign(size, T{});
        const std::string field = c.field;
        for (std::size_t i = 0; i < size; ++i) {
            c.field = field + "[" + std::to_string(i) + "]";
            FieldCodec<T>::read(arrayElement(v, i), out[i], c);
        }
        c.field = field;
    }
    static void copy(const std::vector<T>& source, std::vector<T>& target, const CloneContext& context) {
        target.assign(source.size(), T{});
        for (std::size_t i = 0; i < source.size(); ++i) {
            FieldCodec<T>::copy(source[i], target[i], context);
        }
    }
};

// Authored as the path of an object in the same scene or template ("Level_stuff/human/bandit"); a component
// reference takes the first component of the type on that object.
template <class T> struct FieldCodec<Ref<T>> {
    static void read(const nlohmann::json& v, Ref<T>& out, FieldReadContext& c) {
        std::string path;
        if (!readReferencePath(v, path, c)) {
            out.reset();
            return;
        }
        c.deferReference(std::move(path), [&out](GameObject* object, const FieldReadContext& at) {
            if constexpr (std::is_same_v<T, GameObject>) {
                out = Ref<T>(object);
            } else {
                T* component = object->template getComponent<T>();
                if (component == nullptr) {
                    at.fail("the referenced object has no component of the field's type");
                }
                out = Ref<T>(component);
            }
        });
    }
    static void copy(const Ref<T>& source, Ref<T>& target, const CloneContext& context) {
        target = Ref<T>(static_cast<T*>(context.remap(source.get())));
    }
};

} // namespace engine
