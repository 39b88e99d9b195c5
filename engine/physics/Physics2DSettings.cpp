/*
 * Swaps the component's continuousPhysics into the global setting on enable and puts the replaced
 * value back on disable; applied_ makes a disable without a matching enable do nothing.
 */
#include "engine/physics/Physics2DSettings.h"

#include "engine/physics/Physics2D.h"
#include "engine/resources/TypeRegistry.h"

void Physics2DSettings::OnEnable() {
    replacedContinuous_ = Physics2D::continuousPhysics;
    Physics2D::continuousPhysics = continuousPhysics;
    applied_ = true;
}

void Physics2DSettings::OnDisable() {
    if (!applied_) return;
    Physics2D::continuousPhysics = replacedContinuous_;
    applied_ = false;
}

void Physics2DSettings::Reflect(TypeBuilder<Physics2DSettings>& t) { t.Field("continuousPhysics", &Physics2DSettings::continuousPhysics); }
