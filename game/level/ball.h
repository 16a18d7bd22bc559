// Ball: the pick-up that adds coloured balls to the glass ball. On collection it switches on its
// animator's object, which shows the amount as "+N" over the glass ball that took it, switches off
// its listed objects and is gone 2 s later.
#pragma once

#include "game/level/collectible.h"
#include "kiln/core/ref.h"

class OrbelController;

namespace kiln::ui {
class Text;
}  // namespace kiln::ui

class Ball : public Collectible {
public:
    static void describe(kiln::TypeBuilder<Ball>& type);

    kiln::Ref<kiln::ui::Text> txtAmount;

    void OnTriggerEnter(kiln::Collider& other) override;
    void LateUpdate() override;

private:
    // The glass ball that took the pick-up: its "+N" goes with it. Left where the pick-up stood,
    // the label would meet the camera that follows the ball and fill the screen.
    kiln::Ref<OrbelController> m_collector;
};
