#pragma once

#include "engine/ObjectRegistry.h"

#include <string>

namespace engine {

// Base of GameObject and Component: an identity with a name and a slot in the registry.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    [[nodiscard]] virtual const std::string& name() const { return name_; }
    virtual void setName(std::string name) { name_ = std::move(name); }

    [[nodiscard]] ObjectId id() const noexcept { return id_; }
    // False once the destroy has been applied (during OnDisable/OnDestroy of the teardown and after).
    [[nodiscard]] bool isAlive() const noexcept { return !destroyed_; }
    // A destroy was requested and will be applied at the end of the frame.
    [[nodiscard]] bool isDestroyPending() const noexcept { return destroyPending_; }

protected:
    explicit Object(std::string name = {});

private:
    friend class Engine;
    friend class GameObject;
    std::string name_;
    ObjectId id_;
    bool destroyPending_ = false;
    bool destroyed_ = false;
};

} // namespace engine
