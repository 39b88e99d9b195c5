#pragma once
// Breakable sprites: pictures cut by stamps, colliders rebuilt from what is left, loose
// pieces split into bodies of their own (DestructibleSprite.h tells how).
namespace DestructibleModule {
void RegisterTypes();
}
