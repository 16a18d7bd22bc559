#include "game/ui/level_select/level_button.h"

#include <string>

#include "kiln/core/type_registry.h"

void LevelButton::describe(kiln::TypeBuilder<LevelButton>& type) {
    type.field("myButton", &LevelButton::myButton)
        .field("txtLevel", &LevelButton::txtLevel)
        .field("img", &LevelButton::img)
        .field("imgMask", &LevelButton::imgMask)
        .method("OnClick", &LevelButton::OnClick)
        .method("SetIndex", &LevelButton::SetIndex);
}

void LevelButton::OnEnable() {
    myButton->onClick.add(this, &LevelButton::OnClick);
}

void LevelButton::OnDisable() {
    // A button destroyed before this component took its clicks along with it.
    if (kiln::ui::Button* button = myButton.get())
        button->onClick.remove(this, &LevelButton::OnClick);
}

void LevelButton::SetIndex(int p_newIndex) {
    m_index = p_newIndex;
    txtLevel->setText(std::to_string(p_newIndex + 1));
}

void LevelButton::SetImageTexture(std::shared_ptr<const kiln::Sprite> p_sprite) {
    img->setSprite(p_sprite);
    imgMask->setSprite(std::move(p_sprite));
}

void LevelButton::OnClick() {
    onClick.raise(m_index);
}
