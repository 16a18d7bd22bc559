// CanvasGroup: settings shared by a UI object and everything under it. Its alpha multiplies the
// alpha of every graphic below (nested groups multiply too); a group that is not interactable
// makes the buttons below it not interactable; one that does not block raycasts lets the
// pointer pass through its graphics to whatever lies beneath. A group that ignores its parent
// groups starts the chain afresh. A disabled group has no effect.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/registration.h"
#include "kiln/tween/alpha_target.h"

namespace kiln::ui {

class CanvasGroup : public Component, public AlphaTarget {
public:
    static void describe(TypeBuilder<CanvasGroup>& type);

    // 0 (transparent) to 1; values outside are clamped.
    float alpha() const override;
    void setAlpha(float alpha) override;
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void setIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace kiln::ui
