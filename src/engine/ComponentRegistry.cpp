/*
 * Keeps one descriptor per C++ type and finds it by name through a map or by type through a scan.
 * Registering a type again rewrites its descriptor in place: the descriptor's address stays good,
 * but pointers to its old fields and methods do not, and the revision counter is advanced so that
 * holders can notice. A call by name goes from the component to its descriptor and from there to
 * the stored callable.
 */
#include "engine/ComponentRegistry.h"

#include "engine/ComponentRegistryRevision.h"
#include "engine/Log.h"

#include <algorithm>

namespace engine {

// The first match wins, so of two fields under one name the second is reached through fields()
// alone.
const FieldInfo* ComponentDescriptor::findField(std::string_view name) const noexcept {
    for (const FieldInfo& field : fields_) {
        if (field.name == name) {
            return &field;
        }
    }
    return nullptr;
}

const MethodInfo* ComponentDescriptor::findMethod(std::string_view name) const noexcept {
    for (const MethodInfo& method : methods_) {
        if (method.name == name) {
            return &method;
        }
    }
    return nullptr;
}

namespace {
unsigned revision = 0;
} // namespace

unsigned ComponentRegistryRevision::current() noexcept {
    return revision;
}

void ComponentRegistryRevision::advance() noexcept {
    ++revision;
}

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry registry;
    return registry;
}

ComponentDescriptor& ComponentRegistry::addDescriptor(std::string name, std::type_index type) {
    for (auto& descriptor : descriptors_) {
        if (descriptor->type() == type) {
            // Registered again (a test re-registering): start from a clean description.
            ComponentRegistryRevision::advance();
            descriptor->name_ = std::move(name);
            descriptor->fields_.clear();
            descriptor->methods_.clear();
            descriptor->order_ = 0;
            // The name may differ from the old one, whose key would otherwise still lead here.
            rebuildNames();
            return *descriptor;
        }
    }
    for (const auto& descriptor : descriptors_) {
        if (descriptor->name() == name) {
            Log::error("component name \"", name, "\" registered by two types; the later one wins lookups by name");
        }
    }
    descriptors_.push_back(std::make_unique<ComponentDescriptor>(std::move(name), type));
    // Assigned, not inserted, so a shared name moves to the newcomer; the earlier type is still
    // found by type.
    byName_[descriptors_.back()->name()] = descriptors_.back().get();
    return *descriptors_.back();
}

// Goes in order of first registration, so a shared name ends with the descriptor that joined last.
void ComponentRegistry::rebuildNames() {
    byName_.clear();
    for (const auto& descriptor : descriptors_) {
        byName_[descriptor->name()] = descriptor.get();
    }
}

const ComponentDescriptor* ComponentRegistry::find(std::string_view name) const noexcept {
    const auto found = byName_.find(name);
    return found != byName_.end() ? found->second : nullptr;
}

const ComponentDescriptor* ComponentRegistry::find(std::type_index type) const noexcept {
    for (const auto& descriptor : descriptors_) {
        if (descriptor->type() == type) {
            return descriptor.get();
        }
    }
    return nullptr;
}

std::vector<const ComponentDescriptor*> ComponentRegistry::all() const {
    std::vector<const ComponentDescriptor*> result;
    for (const auto& descriptor : descriptors_) {
        result.push_back(descriptor.get());
    }
    return result;
}

// True says that the method exists, even if it threw: a std::exception is logged and goes no
// further.
bool ComponentRegistry::call(Component& component, std::string_view method, const MethodArg& arg) {
    const ComponentDescriptor* descriptor = component.descriptor();
    const MethodInfo* info = descriptor != nullptr ? descriptor->findMethod(method) : nullptr;
    if (info == nullptr) {
        Log::warning("\"", component.name(), "\" has no method \"", method, "\" to call");
        return false;
    }
    try {
        info->call(component, arg);
    } catch (const std::exception& error) {
        Log::error("method \"", method, "\" of \"", component.name(), "\" failed: ", error.what());
    }
    return true;
}

} // namespace engine
