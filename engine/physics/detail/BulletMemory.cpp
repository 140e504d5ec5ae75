#include "engine/physics/detail/BulletMemory.h"

#include "engine/core/BlockPool.h"

#include <LinearMath/btAlignedAllocator.h>

namespace engine::physics_detail {
namespace {

// Bullet makes and frees small blocks whenever two objects start or stop overlapping (child algorithms of
// compound shapes, their pair caches, manifold lists) and when a collider is rebuilt. Set before any Bullet
// object exists: a block made by Bullet's own allocator must never reach PoolFree.
const bool installed = [] {
    btAlignedAllocSetCustom(PoolAllocate, PoolFree);
    return true;
}();

} // namespace

bool BulletMemoryInstalled()
{
    return installed;
}

} // namespace engine::physics_detail
