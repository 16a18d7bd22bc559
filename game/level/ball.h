// Ball: the pick-up that adds coloured balls to the glass ball. On collection it switches on its
// animator's object, which shows the amount as "+N", switches off its listed objects and is gone
// 2 s later.
#pragma once

#include "game/level/collectible.h"

namespace kiln::ui {
class Text;
}  // namespace kiln::ui

class Ball : public Collectible {
public:
    static void describe(kiln::TypeBuilder<Ball>& type);

    kiln::Ref<kiln::ui::Text> txtAmount;

    void OnTriggerEnter(kiln::Collider& other) override;
};
