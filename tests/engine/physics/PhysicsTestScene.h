/*
 * Supplies the fixture that the physics tests build on: an engine started anew for each test,
 * helpers that put named objects and colliders into the scene, and a way to advance time by whole
 * physics steps. The helpers return references to objects owned by the engine, so these are valid
 * only until the object is destroyed or the test ends.
 */
#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/HeadlessEngine.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace sagebrush::test {

// A headless engine with an empty scene, stepped one physics step (0.02 s) per frame.
class PhysicsScene : public ::testing::Test {
protected:
    void SetUp() override { engine_ = startHeadlessEngine(dir_.path(), dir_.path(), false); }
    // The engine has to be released here. Members are destroyed in reverse order of declaration,
    // so dir_ would otherwise go while the engine still exists.
    void TearDown() override { engine_.reset(); }

    void physicsSteps(int steps) {
        for (int i = 0; i < steps; ++i)
            engine_->step(0.02f);
    }

    static engine::GameObject& object(const std::string& name, const glm::vec3& position = {},
                                      engine::Transform* parent = nullptr) {
        engine::GameObject& go = engine::GameObject::create(name, parent);
        // Set after parenting and in world space, so the position means the same with or without a
        // parent.
        go.transform().setPosition(position);
        return go;
    }
    static engine::SphereCollider& sphere(const std::string& name, const glm::vec3& position, float radius,
                                          bool trigger = false) {
        auto& collider = object(name, position).addComponent<engine::SphereCollider>();
        // The collider is already part of the world when its size and trigger flag are set, so a
        // query made afterwards has to see both.
        collider.setRadius(radius);
        collider.setIsTrigger(trigger);
        return collider;
    }
    static engine::BoxCollider& box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                                    bool trigger = false) {
        auto& collider = object(name, position).addComponent<engine::BoxCollider>();
        collider.setSize(size);
        collider.setIsTrigger(trigger);
        return collider;
    }

    std::unique_ptr<engine::Engine> engine_;

private:
    TempDir dir_;
};

} // namespace sagebrush::test
