/*
 * Registers this folder's components under the names scene files use for them, so it has to run
 * before a scene naming them is loaded.
 */
#include "game/pools/pools_types.h"

#include "game/pools/animation_event.h"
#include "game/pools/game_object_recycler.h"
#include "game/pools/hide_renderer_on_visible.h"
#include "game/pools/object_pool_manager.h"
#include "game/pools/pool_libraries.h"
#include "game/pools/pooled_effect.h"
#include "game/pools/recycler_pool_manager.h"
#include "game/pools/sample_get_pool.h"
#include "kiln/core/type_registry.h"

void registerGamePoolsTypes() {
    kiln::TypeRegistry& types = kiln::TypeRegistry::global();
    types.add<Vantorel::GameObjectRecycler>("Vantorel.GameObjectRecycler");
    // Two different classes are called ObjectPoolManager. The qualified name is the one backed by
    // the recycler, and the plain name further down is the self-contained pool, so a scene file
    // must spell out which it means.
    types.add<Vantorel::ObjectPoolManager>("Vantorel.ObjectPoolManager");
    types.add<Vantorel::ObjectPoolLibraryCommon>("Vantorel.ObjectPoolLibraryCommon");
    types.add<Vantorel::ProjectilePoolLibraryCommon>("Vantorel.ProjectilePoolLibraryCommon");
    types.add<ObjectPoolManager>("ObjectPoolManager");
    types.add<SampleGetPool>("SampleGetPool");
    types.add<PooledEffect>("PooledEffect");
    types.add<AnimationEvent>("AnimationEvent");
    types.add<HideRendererOnVisible>("HideRendererOnVisible");
}
