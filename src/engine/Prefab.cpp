/*
 * Holds a prefab's parsed JSON as a const object on the heap, with a plan that can be set later.
 */
#include "engine/Prefab.h"

#include "engine/TemplatePlan.h"

#include <nlohmann/json.hpp>

namespace engine {

Prefab::Prefab(std::string path, std::string file, nlohmann::json root)
    : path_(std::move(path)), file_(std::move(file)), root_(std::make_unique<const nlohmann::json>(std::move(root))) {}

// Defaulted here, where the owned types are complete for unique_ptr.
Prefab::~Prefab() = default;

void Prefab::setPlan(std::unique_ptr<const TemplatePlan> plan) noexcept {
    plan_ = std::move(plan);
}

} // namespace engine
