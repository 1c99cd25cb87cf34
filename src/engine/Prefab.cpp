#include "engine/Prefab.h"

#include <nlohmann/json.hpp>

namespace engine {

Prefab::Prefab(std::string path, std::string file, nlohmann::json root)
    : path_(std::move(path)), file_(std::move(file)), root_(std::make_unique<const nlohmann::json>(std::move(root))) {}

Prefab::~Prefab() = default;

} // namespace engine
