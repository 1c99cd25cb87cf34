/*
 * Builds object trees from JSON scenes, from prefabs and from live objects. Scenes go through
 * buildNode; a prefab runs the recorded steps of its plan through runNode while the registry
 * revision matches, and goes through buildNode otherwise. References to other objects are queued
 * while a tree is built and resolved once it stands whole. If a scene or prefab build throws, the
 * objects added since its start are discarded. planNode and runNode together have to give the tree
 * that buildNode gives, so a change to one path belongs in the other.
 */
#include "engine/ContentLoader.h"

#include "engine/ComponentRegistry.h"
#include "engine/ComponentRegistryRevision.h"
#include "engine/ContentError.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/TemplatePlan.h"
#include "engine/Transform.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

using Json = nlohmann::json;
using Deferred = std::vector<FieldReadContext::Deferred>;

namespace {
// An empty parent adds no slash, so a root's path is just its name and a child's is "Root/Child".
std::string joinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}
} // namespace

// Serves one build: it carries the file name for error messages and the scene for new objects. It
// does not undo a failed build; whoever calls it takes a mark in the engine's object list first
// and discards from there.
class ContentLoader::TreeBuilder {
public:
    TreeBuilder(std::string file, int scene) : file_(std::move(file)), scene_(scene) { planned_.file = file_; }

    // Entries it adds to deferred still lack their targets; the caller passes the list to resolve
    // when all roots are built.
    GameObject& buildNode(const Json& node, Transform* parent, const std::string& parentPath, Deferred& deferred);
    // With a relativeRoot, paths start below that object, as in a prefab. With null, the first
    // part of a path picks one of the roots, as in a scene.
    void resolve(Deferred& deferred, const std::vector<GameObject*>& roots, GameObject* relativeRoot) const;

    // The steps buildNode would take for a template's node, or ContentError when it would not take them all.
    void planNode(const Json& node, const std::string& parentPath, TemplatePlan::Node& out) const;
    // Expects a node that planNode filled to the end, and so repeats none of its checks on the
    // form of the JSON.
    GameObject& runNode(const TemplatePlan::Node& node, Transform* parent, Deferred& deferred);

private:
    // Does not return, which lets callers use a pointer or iterator right after the check that
    // guards it.
    [[noreturn]] void fail(const std::string& object, const std::string& field, const std::string& problem) const {
        throw ContentError(file_, object, field, problem);
    }
    void readObjectKeys(const Json& node, GameObject& object, const std::string& path, bool instance);
    // An override entry also holds the "path" of its child, which is no field (skipKey).
    void readComponent(const Json& entry, GameObject& object, const std::string& path, const std::string& where,
                       Deferred& deferred, bool reuseExisting, std::string_view skipKey = {});
    // The registered type an entry names (its name in typeName); fails with the entry's place otherwise.
    const ComponentDescriptor& componentType(const Json& entry, const std::string& path, const std::string& where,
                                             std::string& typeName) const;
    void planComponent(const Json& entry, const std::string& path, bool reuseExisting, std::string_view skipKey,
                       TemplatePlan::ComponentStep& out) const;
    void runComponent(const TemplatePlan::ComponentStep& step, GameObject& object, Deferred& deferred);
    // The context points at the caller's list, which therefore has to outlive it.
    FieldReadContext context(const std::string& path, Deferred& deferred) const {
        FieldReadContext c;
        c.file = file_;
        c.object = path;
        c.deferred = &deferred;
        return c;
    }

    std::string file_;
    int scene_;
    // The context of a planned component's fields, kept so its strings keep their room from one field to the next.
    FieldReadContext planned_;
};

// Applies the keys that belong to the object itself. A key that is absent changes nothing, so an
// instance keeps its template's value and a plain object keeps the one it was created with.
void ContentLoader::TreeBuilder::readObjectKeys(const Json& node, GameObject& object, const std::string& path,
                                                bool instance) {
    FieldReadContext c;
    c.file = file_;
    c.object = path;
    for (const auto& [key, value] : node.items()) {
        // buildNode handles these itself, as their order relative to one another matters.
        if (key == "name" || key == "components" || key == "children" || key == "template" || key == "overrides") {
            continue;
        }
        // Set before the value is read, so that a reader's failure names this key.
        c.field = key;
        if (key == "tag") {
            std::string tag;
            readString(value, tag, c);
            object.setTag(std::move(tag));
        } else if (key == "layer") {
            int layer = 0;
            readInt(value, layer, c);
            if (layer < 0 || layer > 31) {
                c.fail("layer must be 0..31");
            }
            object.setLayer(layer);
        } else if (key == "active") {
            bool active = true;
            readBool(value, active, c);
            object.setActive(active);
        } else if (key == "position") {
            glm::vec3 position;
            // The reader fills three floats in a row, relying on x, y and z lying next to each
            // other in glm::vec3.
            readFloats(value, &position.x, 3, c);
            object.transform().setLocalPosition(position);
        } else if (key == "rotation") {
            glm::quat rotation;
            readQuat(value, rotation, c);
            object.transform().setLocalRotation(rotation);
        } else if (key == "scale") {
            glm::vec3 scale;
            readFloats(value, &scale.x, 3, c);
            object.transform().setLocalScale(scale);
        } else {
            // An unknown key stops the load, so a misspelt "positon" is reported and not silently
            // dropped.
            c.fail(instance ? "unknown key in a template instance" : "unknown key of an object");
        }
    }
}

// Shared by reading and planning, so both refuse the same entries. The where text gives the place
// within the node: for the third component the failing field is "components[2].type".
const ComponentDescriptor& ContentLoader::TreeBuilder::componentType(const Json& entry, const std::string& path,
                                                                     const std::string& where,
                                                                     std::string& typeName) const {
    if (!entry.is_object()) {
        fail(path, where, "a component entry must be an object");
    }
    const auto type = entry.find("type");
    if (type == entry.end() || !type->is_string()) {
        fail(path, where + ".type", "a component needs a \"type\" name");
    }
    typeName = type->get<std::string>();
    const ComponentDescriptor* descriptor = ComponentRegistry::instance().find(typeName);
    if (descriptor == nullptr) {
        fail(path, where + ".type",
             "unknown component type \"" + typeName + "\" (not registered, or its object file was not linked in)");
    }
    return *descriptor;
}

// With reuseExisting, an entry edits the component of that type already on the object, and
// attaches a new one if there is none. Without it each entry attaches a component, so a plain
// object can hold two of one type.
void ContentLoader::TreeBuilder::readComponent(const Json& entry, GameObject& object, const std::string& path,
                                               const std::string& where, Deferred& deferred, bool reuseExisting,
                                               std::string_view skipKey) {
    std::string typeName;
    const ComponentDescriptor* descriptor = &componentType(entry, path, where, typeName);
    Component* component = nullptr;
    if (reuseExisting) {
        for (const auto& existing : object.components()) {
            // A type has a single descriptor, so comparing pointers compares types. The search
            // stops at the first match: two entries of one type on an instance both edit the same
            // component.
            if (existing->descriptor() == descriptor) {
                component = existing.get();
                break;
            }
        }
    }
    if (component == nullptr) {
        std::unique_ptr<Component> created = descriptor->create();
        if (!created) {
            fail(path, where + ".type", "component type \"" + typeName + "\" cannot be made without arguments");
        }
        // The plain pointer is taken before ownership moves into attach. typeid of the object it
        // points to gives the class the factory made, not Component.
        component = created.get();
        object.attach(std::move(created), typeid(*component));
    }
    FieldReadContext c = context(path, deferred);
    // nlohmann::json keeps object keys sorted, so fields are read in alphabetical order and not in
    // the file's order. Fields the entry leaves out keep what the constructor or the template gave
    // them.
    for (const auto& [key, value] : entry.items()) {
        // skipKey is set for overrides only, so an entry under "components" may still have a field
        // called "path".
        if (key == "type" || (!skipKey.empty() && key == skipKey)) {
            continue;
        }
        c.field.assign(typeName).append(".").append(key);
        // Handled before the lookup, so a registered field named "enabled" would not be reached
        // from here.
        if (key == "enabled") {
            bool enabled = true;
            readBool(value, enabled, c);
            component->setEnabled(enabled);
            continue;
        }
        const FieldInfo* field = descriptor->findField(key);
        if (field == nullptr) {
            c.fail("unknown field of " + typeName);
        }
        field->read(*component, value, c);
    }
}

// Creates the object, sets its parent, then applies object keys, components, overrides and
// children in that order. Failures leave the objects made so far in place, for the caller that
// took the mark to discard.
GameObject& ContentLoader::TreeBuilder::buildNode(const Json& node, Transform* parent, const std::string& parentPath,
                                                  Deferred& deferred) {
    if (!node.is_object()) {
        fail(parentPath, "", "an object entry must be a JSON object");
    }
    std::string name = "GameObject";
    if (const auto found = node.find("name"); found != node.end()) {
        if (!found->is_string()) {
            // The name cannot be read, so "?" takes its place in the reported path.
            fail(joinPath(parentPath, "?"), "name", "expected a string");
        }
        name = found->get<std::string>();
    }
    Engine& engine = Engine::current();
    GameObject* object = nullptr;
    std::string path;
    const auto templ = node.find("template");
    if (templ != node.end()) {
        if (!templ->is_string()) {
            fail(joinPath(parentPath, name), "template", "expected a resource path");
        }
        const std::string resource = templ->get<std::string>();
        const Prefab* prefab = Resources::load(resource);
        if (prefab == nullptr) {
            fail(joinPath(parentPath, name), "template", "template \"" + resource + "\" could not be loaded");
        }
        // The nested build has its own builder and deferred list: references inside the template
        // are resolved within the template's tree before this node's keys are applied. References
        // made by this node go into the list passed in.
        object = &ContentLoader::buildPrefab(*prefab, scene_);
        // Without this test the default "GameObject" would replace the name the template's root
        // was built with. The path below is taken from the object, so it is right in both cases.
        if (node.contains("name")) {
            object->setName(name);
        }
        path = joinPath(parentPath, object->name());
        if (parent != nullptr) {
            object->transform().setParent(parent, false);
        }
    } else {
        object = &engine.newObject(name, scene_, true);
        path = joinPath(parentPath, name);
        if (parent != nullptr) {
            object->transform().setParent(parent, false);
        }
    }
    readObjectKeys(node, *object, path, templ != node.end());

    if (const auto components = node.find("components"); components != node.end()) {
        if (!components->is_array()) {
            fail(path, "components", "expected an array");
        }
        for (std::size_t i = 0; i < components->size(); ++i) {
            readComponent((*components)[i], *object, path, "components[" + std::to_string(i) + "]", deferred,
                          templ != node.end());
        }
    }
    // Comes before this node's own children are built, so a path reaches what the template brought
    // and not the children listed beside the override.
    if (const auto overrides = node.find("overrides"); overrides != node.end()) {
        if (templ == node.end() || !overrides->is_array()) {
            fail(path, "overrides", "overrides are an array, on template instances only");
        }
        for (std::size_t i = 0; i < overrides->size(); ++i) {
            const Json& entry = (*overrides)[i];
            const std::string where = "overrides[" + std::to_string(i) + "]";
            if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string()) {
                fail(path, where + ".path", "an override needs the \"path\" of a child (\".\" for the root)");
            }
            const std::string childPath = entry["path"].get<std::string>();
            GameObject* target = object;
            // "." and the empty string both mean the instance's root; other paths are looked up
            // from it.
            if (childPath != "." && !childPath.empty()) {
                Transform* child = object->transform().find(childPath);
                if (child == nullptr) {
                    fail(path, where + ".path", "no child \"" + childPath + "\" in the template");
                }
                target = &child->gameObject();
            }
            // Reuse is always on here: the override edits the child's component of that type, or
            // adds one when the child has none.
            readComponent(entry, *target, joinPath(path, childPath == "." ? "" : childPath), where, deferred, true,
                          "path");
        }
    }
    if (const auto children = node.find("children"); children != node.end()) {
        if (!children->is_array()) {
            fail(path, "children", "expected an array");
        }
        // Each child is built whole, with its own components and children, before the next one
        // starts. On an instance these children join the ones from the template.
        for (const Json& child : *children) {
            buildNode(child, &object->transform(), path, deferred);
        }
    }
    return *object;
}

// The step has to carry its entry number and isOverride already, because its where() is asked
// first. Field names and the type are checked now, but field values other than "enabled" are not
// read until runComponent, so a bad value shows only when the template is built.
void ContentLoader::TreeBuilder::planComponent(const Json& entry, const std::string& path, bool reuseExisting,
                                               std::string_view skipKey, TemplatePlan::ComponentStep& out) const {
    const std::string where = out.where();
    std::string typeName;
    out.descriptor = &componentType(entry, path, where, typeName);
    out.reuseExisting = reuseExisting;
    out.objectPath = path;
    FieldReadContext c;
    c.file = file_;
    c.object = path;
    for (const auto& [key, value] : entry.items()) {
        if (key == "type" || (!skipKey.empty() && key == skipKey)) {
            continue;
        }
        // One step per key, in the order readComponent would meet them. A step for "enabled"
        // leaves field null, and runComponent tells it apart by that.
        TemplatePlan::FieldStep& step = out.fields.emplace_back();
        c.field = typeName + "." + key;
        if (key == "enabled") {
            readBool(value, step.enabled, c);
            continue;
        }
        step.field = out.descriptor->findField(key);
        if (step.field == nullptr) {
            c.fail("unknown field of " + typeName);
        }
        // Points into the parsed document and copies nothing, so the document has to live as long
        // as the plan.
        step.value = &value;
    }
}

// Creates no objects; it checks the node and records what buildNode would do. Some failures can
// show only in a build, such as an override whose child does not exist or a component type that
// has no factory, and those are left to runNode.
void ContentLoader::TreeBuilder::planNode(const Json& node, const std::string& parentPath,
                                          TemplatePlan::Node& out) const {
    if (!node.is_object()) {
        fail(parentPath, "", "an object entry must be a JSON object");
    }
    out.name = "GameObject";
    if (const auto found = node.find("name"); found != node.end()) {
        if (!found->is_string()) {
            fail(joinPath(parentPath, "?"), "name", "expected a string");
        }
        out.name = found->get<std::string>();
        out.named = true;
    }
    const auto templ = node.find("template");
    const bool instance = templ != node.end();
    if (instance) {
        if (!templ->is_string()) {
            fail(joinPath(parentPath, out.name), "template", "expected a resource path");
        }
        const std::string resource = templ->get<std::string>();
        out.source = Resources::load(resource);
        // A template is planned only if the one it instances has a plan, so one unplannable
        // template also leaves those built on it without a plan.
        if (out.source == nullptr || out.source->plan() == nullptr) {
            fail(joinPath(parentPath, out.name), "template", "template \"" + resource + "\" has no plan");
        }
        if (!out.named) {
            out.name = out.source->plan()->root.name; // the name its root is built with
        }
    }
    out.path = joinPath(parentPath, out.name);

    FieldReadContext c;
    c.file = file_;
    c.object = out.path;
    for (const auto& [key, value] : node.items()) {
        if (key == "name" || key == "components" || key == "children" || key == "template" || key == "overrides") {
            continue;
        }
        c.field = key;
        if (key == "tag") {
            // emplace returns the new value inside the optional, and the reader writes straight
            // into it. A key that is absent leaves the optional empty, which runNode takes as
            // "keep what is there".
            readString(value, out.tag.emplace(), c);
        } else if (key == "layer") {
            readInt(value, out.layer.emplace(0), c);
            if (*out.layer < 0 || *out.layer > 31) {
                c.fail("layer must be 0..31");
            }
        } else if (key == "active") {
            readBool(value, out.active.emplace(true), c);
        } else if (key == "position") {
            readFloats(value, &out.position.emplace(0.0f).x, 3, c);
        } else if (key == "rotation") {
            readQuat(value, out.rotation.emplace(), c);
        } else if (key == "scale") {
            readFloats(value, &out.scale.emplace(1.0f).x, 3, c);
        } else {
            c.fail("unknown key");
        }
    }

    if (const auto components = node.find("components"); components != node.end()) {
        if (!components->is_array()) {
            fail(out.path, "components", "expected an array");
        }
        out.components.resize(components->size());
        for (std::size_t i = 0; i < components->size(); ++i) {
            // Set before planComponent, which puts this number into the place it reports.
            out.components[i].entry = i;
            planComponent((*components)[i], out.path, instance, {}, out.components[i]);
        }
    }
    if (const auto overrides = node.find("overrides"); overrides != node.end()) {
        if (!instance || !overrides->is_array()) {
            fail(out.path, "overrides", "overrides are an array, on template instances only");
        }
        out.overrides.resize(overrides->size());
        for (std::size_t i = 0; i < overrides->size(); ++i) {
            const Json& entry = (*overrides)[i];
            const std::string where = "overrides[" + std::to_string(i) + "]";
            if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string()) {
                fail(out.path, where + ".path", "an override needs the \"path\" of a child");
            }
            TemplatePlan::ComponentStep& step = out.overrides[i];
            step.isOverride = true;
            step.entry = i;
            step.childPath = entry["path"].get<std::string>();
            planComponent(entry, joinPath(out.path, step.childPath == "." ? "" : step.childPath), true, "path", step);
        }
    }
    if (const auto children = node.find("children"); children != node.end()) {
        if (!children->is_array()) {
            fail(out.path, "children", "expected an array");
        }
        // Sized in advance, so the reference handed down to each child stays good while the
        // recursion fills it.
        out.children.resize(children->size());
        for (std::size_t i = 0; i < children->size(); ++i) {
            planNode((*children)[i], out.path, out.children[i]);
        }
    }
}

// Does the work of readComponent with the descriptor and fields already looked up. The reuse rule
// has to stay the same in both, or an instance would differ depending on whether its template has
// a plan.
void ContentLoader::TreeBuilder::runComponent(const TemplatePlan::ComponentStep& step, GameObject& object,
                                              Deferred& deferred) {
    Component* component = nullptr;
    if (step.reuseExisting) {
        for (const auto& existing : object.components()) {
            if (existing->descriptor() == step.descriptor) {
                component = existing.get();
                break;
            }
        }
    }
    if (component == nullptr) {
        std::unique_ptr<Component> created = step.descriptor->create();
        if (!created) {
            fail(step.objectPath, step.where() + ".type",
                 "component type \"" + step.descriptor->name() + "\" cannot be made without arguments");
        }
        component = created.get();
        object.attach(std::move(created), typeid(*component));
    }
    // The file was set in the constructor; object and list change per component and the field name
    // per step. The strings are overwritten for the next field, so a reader that defers work needs
    // its own copies.
    planned_.object = step.objectPath;
    planned_.deferred = &deferred;
    for (const TemplatePlan::FieldStep& field : step.fields) {
        if (field.field == nullptr) {
            component->setEnabled(field.enabled);
        } else {
            // Named as the file names it: the type, then the key findField matched.
            planned_.field.assign(step.descriptor->name()).append(".").append(field.field->name);
            field.field->read(*component, *field.value, planned_);
        }
    }
}

// Replays a planned node. Exceptions can still come from field readers, missing factories and
// override paths, so the caller needs its mark here as much as with buildNode.
GameObject& ContentLoader::TreeBuilder::runNode(const TemplatePlan::Node& node, Transform* parent, Deferred& deferred) {
    GameObject* object = nullptr;
    if (node.source != nullptr) {
        // The nested prefab decides for itself between its plan and its file.
        object = &ContentLoader::buildPrefab(*node.source, scene_);
        if (node.named) {
            object->setName(node.name);
        }
    } else {
        object = &Engine::current().newObject(node.name, scene_, true);
    }
    if (parent != nullptr) {
        object->transform().setParent(parent, false);
    }
    // The setters run as active, layer, position, rotation, scale, tag: the sorted key order in
    // which readObjectKeys applies them from JSON.
    if (node.active) {
        object->setActive(*node.active);
    }
    if (node.layer) {
        object->setLayer(*node.layer);
    }
    if (node.position) {
        object->transform().setLocalPosition(*node.position);
    }
    if (node.rotation) {
        object->transform().setLocalRotation(*node.rotation);
    }
    if (node.scale) {
        object->transform().setLocalScale(*node.scale);
    }
    if (node.tag) {
        object->setTag(*node.tag);
    }
    for (const TemplatePlan::ComponentStep& step : node.components) {
        runComponent(step, *object, deferred);
    }
    for (const TemplatePlan::ComponentStep& step : node.overrides) {
        GameObject* target = object;
        if (step.childPath != "." && !step.childPath.empty()) {
            // The child is looked up on each build because it belongs to the instance just made;
            // the plan holds only its path.
            Transform* child = object->transform().find(step.childPath);
            if (child == nullptr) {
                fail(node.path, step.where() + ".path", "no child \"" + step.childPath + "\" in the template");
            }
            target = &child->gameObject();
        }
        runComponent(step, *target, deferred);
    }
    for (const TemplatePlan::Node& child : node.children) {
        runNode(child, &object->transform(), deferred);
    }
    return *object;
}

// Runs when all objects of the build exist, so a reference may point to an object that comes later
// in the file.
void ContentLoader::TreeBuilder::resolve(Deferred& deferred, const std::vector<GameObject*>& roots,
                                         GameObject* relativeRoot) const {
    for (FieldReadContext::Deferred& entry : deferred) {
        // The context of the original read has been reused or is gone, so it is rebuilt from the
        // entry's own strings for error messages.
        FieldReadContext c;
        c.file = entry.file;
        c.object = entry.object;
        c.field = entry.field;
        GameObject* target = nullptr;
        if (relativeRoot != nullptr) {
            if (entry.path == ".") {
                target = relativeRoot;
            } else if (Transform* found = relativeRoot->transform().find(entry.path)) {
                target = &found->gameObject();
            }
        } else {
            // "Level/Gate/Hinge" splits at 5 into the root "Level" and the rest "Gate/Hinge".
            // Without a slash, find gives npos and substr takes the whole path as the root's name.
            const std::size_t slash = entry.path.find('/');
            const std::string rootName = entry.path.substr(0, slash);
            for (GameObject* root : roots) {
                if (root->name() != rootName) {
                    continue;
                }
                if (slash == std::string::npos) {
                    target = root;
                } else if (Transform* found = root->transform().find(entry.path.substr(slash + 1))) {
                    target = &found->gameObject();
                }
                // Roots may share a name: if the rest of the path is not found under one, the next
                // of that name is tried, and the first hit wins.
                if (target != nullptr) {
                    break;
                }
            }
        }
        // A dangling reference is an error and not a null, so it ends the whole build.
        if (target == nullptr) {
            c.fail("no object at \"" + entry.path + "\"");
        }
        entry.resolve(target, c);
    }
}

// Both failures leave as ContentError under displayName, not the path on disk. An empty file opens
// without trouble and then fails as malformed JSON.
nlohmann::json ContentLoader::readJson(const std::filesystem::path& path, const std::string& displayName) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ContentError(displayName, "", "", "file is missing or unreadable");
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& error) {
        throw ContentError(displayName, "", "", std::string("malformed JSON: ") + error.what());
    }
}

std::vector<GameObject*> ContentLoader::buildScene(const nlohmann::json& document, const std::string& file, int scene) {
    if (!document.is_object()) {
        throw ContentError(file, "", "", "a scene file is a JSON object with an \"objects\" array");
    }
    // "name" is allowed but not read here; other keys besides "objects" are refused.
    for (const auto& [key, value] : document.items()) {
        if (key != "objects" && key != "name") {
            throw ContentError(file, "", key, "unknown key of a scene");
        }
    }
    const auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) {
        throw ContentError(file, "", "objects", "expected an array of objects");
    }
    Engine& engine = Engine::current();
    TreeBuilder builder(file, scene);
    std::vector<GameObject*> roots;
    Deferred deferred;
    // Counts the objects that existed before. If there were 40 and the build throws after adding
    // three, everything from index 40 on is discarded. A nested prefab takes its own, higher mark
    // and cleans up first.
    const std::size_t mark = engine.objects_.size();
    try {
        for (const nlohmann::json& node : *objects) {
            roots.push_back(&builder.buildNode(node, nullptr, "", deferred));
        }
        // Waits for the last root, since an object in the first may refer to one in the last.
        builder.resolve(deferred, roots, nullptr);
    } catch (...) {
        // Catches everything, not just ContentError, so an exception of another kind from a reader
        // also leaves no half-built tree behind.
        engine.discardBuildingSince(mark);
        throw;
    }
    return roots;
}

GameObject& ContentLoader::buildPrefab(const Prefab& prefab, int scene) {
    Engine& engine = Engine::current();
    TreeBuilder builder(prefab.file(), scene);
    Deferred deferred;
    GameObject* root = nullptr;
    const std::size_t mark = engine.objects_.size();
    try {
        // Once loaded and checked, a template builds from its plan, unless a type it names was registered again
        // since (the plan's fields would be gone); from the file then, as for the first check.
        const TemplatePlan* plan = prefab.plan();
        root = plan != nullptr && plan->registryRevision == ComponentRegistryRevision::current()
                   ? &builder.runNode(plan->root, nullptr, deferred)
                   : &builder.buildNode(prefab.root(), nullptr, "", deferred);
        // No roots are needed, as paths start at the prefab's own root. Two instances of one
        // prefab therefore each refer to their own children.
        builder.resolve(deferred, {}, root);
    } catch (...) {
        engine.discardBuildingSince(mark);
        throw;
    }
    return *root;
}

// Null is no failure: the prefab is then built from its JSON each time, and a real mistake in it
// is thrown by that build. The scene given to the builder does not matter, because planning
// creates no objects.
std::unique_ptr<const TemplatePlan> ContentLoader::planPrefab(const Prefab& prefab) {
    TreeBuilder builder(prefab.file(), SceneManager::persistentScene);
    auto plan = std::make_unique<TemplatePlan>();
    plan->registryRevision = ComponentRegistryRevision::current();
    try {
        builder.planNode(prefab.root(), "", plan->root);
    } catch (const ContentError& error) {
        Log::info("template \"", prefab.path(), "\" is built from its file each time: ", error.what());
        return nullptr;
    }
    return plan;
}

// Works in two passes: first all objects and components are created and entered in a map from
// source id to copy, then the fields are copied. With one pass, a field that refers to a later
// component would find no copy of it yet.
GameObject& ContentLoader::cloneTree(const GameObject& original, int scene) {
    Engine& engine = Engine::current();
    CloneContext context;
    std::vector<std::pair<const Component*, Component*>> pairs;

    // A lambda cannot name itself, so it is handed in as self for the recursion. The root copy
    // gets no parent, even when the original has one.
    auto copyNode = [&](auto& self, const GameObject& source, Transform* parent) -> GameObject& {
        GameObject& copy = engine.newObject(source.name(), scene, true);
        copy.tag_ = source.tag_;
        copy.layer_ = source.layer_;
        copy.activeSelf_ = source.activeSelf_;
        Transform& from = source.transform();
        Transform& to = copy.transform();
        to.setLocalPosition(from.localPosition());
        to.setLocalRotation(from.localRotation());
        to.setLocalScale(from.localScale());
        if (parent != nullptr) {
            to.setParent(parent, false);
        }
        // Objects and components share this map, so their ids must not overlap.
        context.map[source.id()] = &copy;
        context.map[from.id()] = &to;
        for (const auto& component : source.components()) {
            // newObject has already given the copy a transform, which was filled above; attaching
            // another would double it.
            if (component.get() == &from) {
                continue;
            }
            const ComponentDescriptor* descriptor = component->descriptor();
            std::unique_ptr<Component> created = descriptor != nullptr ? descriptor->create() : nullptr;
            // A component without a descriptor or factory is logged and skipped while the rest of
            // the copy goes on. It enters neither the map nor pairs.
            if (!created) {
                Log::error("instantiate: a component of \"", source.name(),
                           "\" is not registered and is left out of the copy");
                continue;
            }
            Component* clone = created.get();
            // Set before attach, so the component already has its final flag when it joins the
            // object.
            clone->enabled_ = component->enabled_;
            copy.attach(std::move(created), typeid(*clone));
            context.map[component->id()] = clone;
            pairs.emplace_back(component.get(), clone);
        }
        for (Transform* child : from.children()) {
            self(self, child->gameObject(), &to);
        }
        return copy;
    };
    GameObject& root = copyNode(copyNode, original, nullptr);
    // descriptor() needs no null check here: a pair was stored only after the descriptor had made
    // the clone.
    for (const auto& [source, clone] : pairs) {
        for (const FieldInfo& field : source->descriptor()->fields()) {
            field.copy(*source, *clone, context);
        }
    }
    return root;
}

} // namespace engine
