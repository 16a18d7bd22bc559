/*
 * Relays each instance's click into one static event, so a single listener can hear every
 * ButtonSound.
 */
#include "game/ui/widgets/button_sound.h"

#include "kiln/core/type_registry.h"

ButtonSound::ButtonSound()
    : m_subscriptions(this, {{&kiln::ui::Button::onClick, &ButtonSound::OnClick}}) {}

void ButtonSound::describe(kiln::TypeBuilder<ButtonSound>& type) {
    type.inherits<kiln::ui::Button>();
}

void ButtonSound::OnClick() {
    onClicked.raise();
}
