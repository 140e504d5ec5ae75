#pragma once

namespace engine::physics_detail {

// Bullet's blocks come from kept free lists (see BulletMemory.cpp), set up before any Bullet object is made.
bool BulletMemoryInstalled();

} // namespace engine::physics_detail
