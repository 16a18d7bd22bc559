#include "game/pools/pooled_effect.h"

#include "game/pools/game_object_recycler.h"
#include "kiln/core/type_registry.h"

void PooledEffect::describe(kiln::TypeBuilder<PooledEffect>& type) {
    type.field("lifetime", &PooledEffect::lifetime)
        .method("ReturnToPool", &PooledEffect::ReturnToPool);
}

void PooledEffect::OnEnable() {
    invoke("ReturnToPool", lifetime);
}

// Given back early by someone else, or switched off with its level: the next showing starts the
// clock afresh.
void PooledEffect::OnDisable() {
    cancelInvoke("ReturnToPool");
}

void PooledEffect::ReturnToPool() {
    if (kiln::Ref<Vantorel::GameObjectRecycler> recycler =
            Vantorel::GameObjectRecycler::instance(engine())) {
        recycler->Acquire(gameObject());
    }
}
