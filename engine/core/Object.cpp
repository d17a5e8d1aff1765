/*
 * Numbers objects from 1 upwards and clears their shared life flag on destruction.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
std::uint64_t nextObjectId = 1;
}

Object::Object() : id_(nextObjectId++), life_(std::make_shared<LifeToken>()) {}

Object::~Object() {
  life_->alive = false;
}

}  // namespace engine
