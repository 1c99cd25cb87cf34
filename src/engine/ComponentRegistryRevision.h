#pragma once

namespace engine {

// Counts the times a component type was registered again (its fields and methods described anew), so that what was
// looked up in the registry and kept, such as a template's plan, can tell that it is out of date.
class ComponentRegistryRevision {
public:
    [[nodiscard]] static unsigned current() noexcept;
    static void advance() noexcept;
};

} // namespace engine
