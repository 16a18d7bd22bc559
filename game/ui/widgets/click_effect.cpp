/*
 * Keeps a hand image hidden until it is asked for, then shows it at its starting scale. Awake
 * stores the image's node first, because Start reads that scale through it.
 */
#include "game/ui/widgets/click_effect.h"

#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"

namespace {
constexpr float kHandOffset = 80.0f;
}

void ClickEffect::describe(kiln::TypeBuilder<ClickEffect>& type) {
    type.field("imgPoppingHand", &ClickEffect::imgPoppingHand)
        .method("ShowPoppingHand", &ClickEffect::ShowPoppingHand);
}

void ClickEffect::Awake() {
    rt = kiln::Ref<kiln::SceneNode>(imgPoppingHand->node());
}

void ClickEffect::Start() {
    m_initialScale = rt->localScale();
    imgPoppingHand->gameObject().setActive(false);
}

void ClickEffect::ShowPoppingHand() {
    imgPoppingHand->setColor(glm::vec4(1.0f));
    node().setAsLastSibling();
    imgPoppingHand->gameObject().setActive(true);
    rt->setLocalScale(m_initialScale);
}

void ClickEffect::FollowMouse(glm::vec3 p_pos) {
    // A point at (500, 300) puts the node at (580, 220).
    rt->setPosition({p_pos.x + kHandOffset, p_pos.y - kHandOffset, p_pos.z});
}
