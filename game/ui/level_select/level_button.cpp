/*
 * Runs one entry of the level list. The owner calls SetIndex, SetImageTexture and SetLocked to
 * dress the button; a click on myButton then reaches OnClick through m_subscriptions and goes out
 * as onClick with the stored index, so the index must be set before presses can mean anything.
 */
#include "game/ui/level_select/level_button.h"

#include <string>

#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"

namespace {
// A locked level's picture keeps its colours, darker.
constexpr glm::vec4 kDimmed{0.35f, 0.35f, 0.4f, 1.0f};
constexpr glm::vec4 kUndimmed{1.0f};
}  // namespace

// A button destroyed before this component takes its clicks along with it.
LevelButton::LevelButton()
    : m_subscriptions(
          this, {{&LevelButton::myButton, &kiln::ui::Button::onClick, &LevelButton::OnClick}}) {}

void LevelButton::describe(kiln::TypeBuilder<LevelButton>& type) {
    type.field("myButton", &LevelButton::myButton)
        .field("txtLevel", &LevelButton::txtLevel)
        .field("img", &LevelButton::img)
        .field("imgMask", &LevelButton::imgMask)
        .field("imgLock", &LevelButton::imgLock)
        .method("OnClick", &LevelButton::OnClick)
        .method("SetIndex", &LevelButton::SetIndex);
}

void LevelButton::SetIndex(int p_newIndex) {
    m_index = p_newIndex;
    txtLevel->setText(std::to_string(p_newIndex + 1));
}

void LevelButton::SetImageTexture(std::shared_ptr<const kiln::Sprite> p_sprite) {
    img->setSprite(p_sprite);
    // The first image gets a copy of the pointer and the second takes it over, so this order
    // matters.
    imgMask->setSprite(std::move(p_sprite));
}

void LevelButton::SetLocked(bool p_locked) {
    myButton->setInteractable(!p_locked);
    img->setTint(p_locked ? kDimmed : kUndimmed);
    imgMask->setTint(p_locked ? kDimmed : kUndimmed);
    // The lock image is optional, unlike the other widgets, which are used unchecked.
    if (kiln::ui::Image* lock = imgLock.get()) lock->gameObject().setActive(p_locked);
}

void LevelButton::OnClick() {
    onClick.raise(m_index);
}
