// ClickEffect: a pointing hand that pops up where the player should tap. It starts hidden and
// shows from the first ShowPoppingHand on; nothing here hides it again.
#pragma once

#include <glm/vec3.hpp>

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_node.h"
#include "kiln/ui/image.h"

class ClickEffect : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<ClickEffect>& type);

    kiln::Ref<kiln::ui::Image> imgPoppingHand;

    // Opaque white, drawn over this object's siblings, switched on at its rest scale.
    void ShowPoppingHand();
    // Puts the hand's node at `p_pos` (screen pixels for an overlay canvas) moved 80 to the
    // right and 80 down, so the fingertip points at the spot rather than covering it.
    void FollowMouse(glm::vec3 p_pos);

    void Awake() override;
    void Start() override;

private:
    kiln::Ref<kiln::SceneNode> rt;
    glm::vec3 m_initialScale{1.0f};
};
