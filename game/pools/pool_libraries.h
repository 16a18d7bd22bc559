// The two libraries of recycler pools: each holds the designer's pool managers in an array
// indexed by its own pool type. ObjectPoolLibraryCommon holds the effects that VFXDisplayer
// shows; ProjectilePoolLibraryCommon the projectiles.
#pragma once

#include <vector>

#include "game/pools/effect_pool_type.h"
#include "game/pools/recycler_pool_manager.h"
#include "kiln/core/enum_names.h"
#include "kiln/core/mono_singleton.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"

namespace Vantorel {

// The entry of `poolers` at `index`, or nullptr (with one error line) when there is none.
ObjectPoolManager* poolerAt(const kiln::Component& library,
                            const std::vector<kiln::Ref<ObjectPoolManager>>& poolers, int index);

class ObjectPoolLibraryCommon : public kiln::MonoSingleton<ObjectPoolLibraryCommon> {
public:
    using PoolType = EffectPoolType;

    static void describe(kiln::TypeBuilder<ObjectPoolLibraryCommon>& type);

    std::vector<kiln::Ref<ObjectPoolManager>> objectPoolers;

    ObjectPoolManager* GetObjectPooler(PoolType poolerType) const;
};

class ProjectilePoolLibraryCommon : public kiln::MonoSingleton<ProjectilePoolLibraryCommon> {
public:
    // NONE is written "NULL" in scene files.
    enum class PoolType { NONE = 0, FIRE_BALL = 1, ICE_BALL = 2 };

    static void describe(kiln::TypeBuilder<ProjectilePoolLibraryCommon>& type);

    std::vector<kiln::Ref<ObjectPoolManager>> objectPoolers;

    ObjectPoolManager* GetObjectPooler(PoolType poolerType) const;
};

}  // namespace Vantorel

template <>
struct kiln::EnumNames<Vantorel::ProjectilePoolLibraryCommon::PoolType> {
    static constexpr const char* names[] = {"NULL", "FIRE_BALL", "ICE_BALL"};
};
