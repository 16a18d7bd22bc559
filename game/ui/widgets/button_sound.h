// ButtonSound: a button that hears its own clicks and passes each on through one event for all
// buttons, which the sound director (game/audio) answers with the click sound. It is wired only
// while the button is enabled.
#pragma once

#include "kiln/core/event.h"
#include "kiln/core/registration.h"
#include "kiln/core/subscriptions.h"
#include "kiln/ui/button.h"
// button.h needs the graphic's definition for its inline setter.
#include "kiln/ui/graphic.h"

class ButtonSound : public kiln::ui::Button {
public:
    ButtonSound();

    // The button's own fields ("interactable", "onClick", ...).
    static void describe(kiln::TypeBuilder<ButtonSound>& type);

    // Raised on every click of any ButtonSound.
    static inline kiln::Event<> onClicked;

private:
    void OnClick();

    kiln::Subscriptions m_subscriptions;
};
