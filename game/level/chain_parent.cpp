#include "game/level/chain_parent.h"

#include "game/level/chain_link.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"

void ChainParent::describe(kiln::TypeBuilder<ChainParent>& type) {
    type.field("allChains", &ChainParent::allChains)
        .method("KillAllChains", &ChainParent::KillAllChains)
        .method("GetAllChains", &ChainParent::GetAllChains);
}

void ChainParent::KillAllChains() {
    for (const kiln::Ref<ChainLink>& listed : allChains) {
        // A link switched off or gone since the list was made has no body in the world to kick.
        ChainLink* link = listed.get();
        if (link && link->isActiveAndEnabled()) link->KillHinge();
    }
}

namespace {
// Touches further apart than this belong to passes of their own.
constexpr double kPassGapSeconds = 1.0;
}  // namespace

void ChainParent::OnBallTouched() {
    const double now = gameObject().engine().time().time;
    const bool newPass = m_lastTouch < 0.0 || now - m_lastTouch > kPassGapSeconds;
    m_lastTouch = now;
    if (newPass) KillAllChains();
}

void ChainParent::GetAllChains() {
    allChains.clear();
    for (ChainLink* link : gameObject().getComponentsInChildren<ChainLink>(true)) {
        allChains.emplace_back(link);
    }
}
