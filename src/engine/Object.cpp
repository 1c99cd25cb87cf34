/*
 * Ties a registry slot to the object's lifetime: construction takes one, destruction frees it.
 */
#include "engine/Object.h"

namespace engine {

Object::Object(std::string name) : name_(std::move(name)), id_(ObjectRegistry::add(*this)) {}

Object::~Object() {
    ObjectRegistry::remove(id_);
}

} // namespace engine
