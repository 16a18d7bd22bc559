#include "game/ui/widgets/button_sound.h"

#include "kiln/core/type_registry.h"

void ButtonSound::describe(kiln::TypeBuilder<ButtonSound>& type) {
    type.inherits<kiln::ui::Button>();
}

void ButtonSound::OnEnable() {
    kiln::ui::Button::OnEnable();
    onClick.add(this, &ButtonSound::OnClick);
}

void ButtonSound::OnDisable() {
    kiln::ui::Button::OnDisable();
    onClick.remove(this, &ButtonSound::OnClick);
}

void ButtonSound::OnClick() {
    onClicked.raise();
}
