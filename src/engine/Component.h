#pragma once

#include "engine/ComponentClass.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Collider;
class ComponentDescriptor;
class GameObject;
class Transform;

// Base of every behaviour on a GameObject. Override the hooks you need; the engine calls them:
//   Awake      once, when the object is first active in the hierarchy (even if the component is disabled)
//   OnEnable   each time it becomes enabled and active
//   Start      once, on the first frame it is enabled and active, before any Update/FixedUpdate of its own
//   FixedUpdate / Update / LateUpdate   per physics step / per frame, in execution order then creation order
//   OnDisable  when it stops being enabled and active (also before OnDestroy)
//   OnDestroy  once, when its destroy is applied (only if Awake ran)
//   OnApplicationPause  when the app goes to the background (true) and comes back (false), if active and enabled
// A component constructor only sets defaults: the object is not attached yet.
class Component : public Object {
public:
    ~Component() override;

    [[nodiscard]] GameObject& gameObject() const noexcept { return *owner_; }
    [[nodiscard]] Transform& transform() const noexcept;
    [[nodiscard]] const std::string& name() const override;
    void setName(std::string name) override;
    [[nodiscard]] const std::string& tag() const;
    [[nodiscard]] bool compareTag(std::string_view tag) const;

    [[nodiscard]] bool enabled() const noexcept { return enabled_; }
    void setEnabled(bool enabled);
    [[nodiscard]] bool isActiveAndEnabled() const noexcept { return enabledCalled_; }

    template <class T> [[nodiscard]] T* getComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions take the component out of the phase for good, so types without them cost nothing per frame
    // (an override must not call the base version).
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnTriggerEnter(Collider& other);
    virtual void OnTriggerStay(Collider& other);
    virtual void OnTriggerExit(Collider& other);
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }

    // Routines owned by this component: they stop when its object is deactivated or destroyed, not when the
    // component is disabled. Refused (empty handle, log line) while the object is inactive.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle) noexcept;
    void stopAllRoutines() noexcept;

    // Delayed calls of a registered method by name, in game time. They keep running while the component is
    // disabled or inactive and end with its destroy. Unknown names are logged and ignored.
    void invoke(std::string_view method, float seconds);
    void invokeRepeating(std::string_view method, float seconds, float repeatRate);
    // Empty name: every pending call of this component.
    void cancelInvoke(std::string_view method = {});
    [[nodiscard]] bool isInvoking(std::string_view method = {}) const;

    // Null for types that never registered.
    [[nodiscard]] const ComponentDescriptor* descriptor() const noexcept { return descriptor_; }
    [[nodiscard]] int executionOrder() const noexcept { return order_; }

protected:
    Component();

private:
    friend class Engine;
    friend class GameObject;
    friend class ContentLoader;
    friend class ComponentIndex;
    friend class ComponentClass;
    friend class PhaseList;

    static constexpr std::uint8_t kSkipUpdate = 1;
    static constexpr std::uint8_t kSkipFixedUpdate = 2;
    static constexpr std::uint8_t kSkipLateUpdate = 4;
    // The class does not want this phase's call.
    void skipPhase(std::uint8_t bit) noexcept;

    GameObject* owner_ = nullptr;
    ComponentClass* class_ = nullptr; // set when attached
    const ComponentDescriptor* descriptor_ = nullptr;
    std::uint64_t sequence_ = 0; // creation order
    int order_ = 0;
    int routineCount_ = 0;
    std::uint8_t skip_ = 0;     // phases its class does not want (kSkip bits)
    std::uint8_t inPhases_ = 0; // phase lists it sits in (the same bits)
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false; // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
};

inline ComponentClass& ComponentClass::classOf(const Component& component) noexcept {
    return *component.class_;
}

} // namespace engine

// Component::getComponent is defined after GameObject.
#include "engine/GameObject.h"
