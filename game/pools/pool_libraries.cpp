/*
 * Finds a pool manager by enum value in the effect library and the projectile library. Both
 * GetObjectPooler methods cast their own pool type to an int and hand it with their own list to
 * poolerAt, so the order of each list must follow the numbers of its enum.
 */
#include "game/pools/pool_libraries.h"

#include <string>

#include "kiln/base/log.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"

namespace Vantorel {

ObjectPoolManager* poolerAt(const kiln::Component& library,
                            const std::vector<kiln::Ref<ObjectPoolManager>>& poolers, int index) {
    // An empty list gives nullptr without an error line; only a list that has entries but none
    // usable at the index is logged.
    if (poolers.empty()) return nullptr;
    // A missing entry costs the effect, not the step of whoever asked for it.
    if (index < 0 || index >= static_cast<int>(poolers.size()) || !poolers[index]) {
        kiln::log::error(library.gameObject().path() + ": objectPoolers has no pool at " +
                         std::to_string(index));
        return nullptr;
    }
    return poolers[index].get();
}

void ObjectPoolLibraryCommon::describe(kiln::TypeBuilder<ObjectPoolLibraryCommon>& type) {
    type.field("objectPoolers", &ObjectPoolLibraryCommon::objectPoolers);
}

ObjectPoolManager* ObjectPoolLibraryCommon::GetObjectPooler(PoolType poolerType) const {
    return poolerAt(*this, objectPoolers, static_cast<int>(poolerType));
}

void ProjectilePoolLibraryCommon::describe(kiln::TypeBuilder<ProjectilePoolLibraryCommon>& type) {
    type.field("objectPoolers", &ProjectilePoolLibraryCommon::objectPoolers);
}

ObjectPoolManager* ProjectilePoolLibraryCommon::GetObjectPooler(PoolType poolerType) const {
    // ICE_BALL is 2 and so takes the third entry; a list of two entries logs an error and gives
    // nullptr.
    return poolerAt(*this, objectPoolers, static_cast<int>(poolerType));
}

}  // namespace Vantorel
