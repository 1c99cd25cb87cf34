#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ComponentDescriptor;
struct FieldInfo;
class Prefab;

// A template's file read once into the steps that build one copy of it: names, object keys already converted,
// component types and fields already looked up, paths for messages already joined. Instantiating from it does
// the same things in the same order as reading the file again, without the key lookups and string work; the
// values of authored fields are still read from the template's JSON, which the Prefab keeps.
class TemplatePlan {
public:
    // One key of a component entry: "enabled", or an authored field and its value.
    struct FieldStep {
        const FieldInfo* field = nullptr; // null for "enabled"
        const nlohmann::json* value = nullptr;
        bool enabled = true;
    };
    // A component entry of an object, or an override of a child's component.
    struct ComponentStep {
        const ComponentDescriptor* descriptor = nullptr;
        bool reuseExisting = false;
        bool isOverride = false;
        std::size_t entry = 0;  // its place in the "components" or "overrides" array, for messages
        std::string childPath;  // overrides: the child it reaches ("." or empty for the root)
        std::string objectPath; // the object as messages name it
        std::vector<FieldStep> fields;

        [[nodiscard]] std::string where() const {
            return (isOverride ? "overrides[" : "components[") + std::to_string(entry) + "]";
        }
    };
    struct Node {
        std::string name;
        bool named = false;             // the entry gave a name (a template instance keeps the template's otherwise)
        const Prefab* source = nullptr; // a template instance: built from this template first
        std::string path;               // from the template's root, for messages; set after the name is known
        // The object keys, applied in the file's key order (active, layer, position, rotation, scale, tag).
        std::optional<bool> active;
        std::optional<int> layer;
        std::optional<glm::vec3> position;
        std::optional<glm::quat> rotation;
        std::optional<glm::vec3> scale;
        std::optional<std::string> tag;
        std::vector<ComponentStep> components;
        std::vector<ComponentStep> overrides;
        std::vector<Node> children;
    };

    Node root;
    unsigned registryRevision = 0; // of the component registry it looked its types and fields up in
};

} // namespace engine
