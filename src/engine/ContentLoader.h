#pragma once

#include "engine/FieldCodec.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Prefab;
class TemplatePlan;
class Transform;

// Builds object trees from scene and template files. The format, for scenes {"objects": [node...]} and for
// templates a single node:
//   node = {"name", "tag", "layer", "active", "position": [x,y,z], "rotation": [x,y,z] degrees or [x,y,z,w],
//           "scale": [x,y,z], "components": [{"type": "Name", "enabled": bool, <field>: value...}],
//           "children": [node...]}
//        | {"template": "prebaf/X", <the same keys as overrides>, "overrides": [{"path": "a/b", "type": "Name",
//           <field>: value...}]}
// Object references are paths: in a scene from a root object's name, in a template from its root ("." is the
// root itself). Building runs no lifecycle hook; the caller activates the result.
class ContentLoader {
public:
    // Reads a JSON file; ContentError when missing or malformed.
    static nlohmann::json readJson(const std::filesystem::path& path, const std::string& displayName);

    // Builds every root object of a scene document into the given scene handle. On error, nothing is left
    // behind and ContentError is thrown.
    static std::vector<GameObject*> buildScene(const nlohmann::json& document, const std::string& file, int scene);

    // Builds a template's tree (detached from any parent, in the given scene), or throws ContentError. From the
    // template's plan when it has one, else from its file.
    static GameObject& buildPrefab(const Prefab& prefab, int scene);

    // The plan of a template that built once without error (its nested templates loaded and planned), or null
    // (with a developer log line) when it cannot be planned; it then builds from its file every time.
    static std::unique_ptr<const TemplatePlan> planPrefab(const Prefab& prefab);

    // Copies an object tree through the registry (authored fields only); references into the tree follow the copy.
    static GameObject& cloneTree(const GameObject& original, int scene);

private:
    class TreeBuilder;
};

} // namespace engine
