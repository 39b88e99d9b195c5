/*
 * Answers component queries through the owning object; tag() needs an owner, the other two accept
 * none.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::tag() const { return gameObject_->tag; }

bool Component::CompareTag(std::string_view t) const { return gameObject_ && gameObject_->tag == t; }
