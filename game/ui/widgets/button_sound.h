// ButtonSound: a button that hears its own clicks, the place for a click sound. The game has no
// sound yet, so the handler does nothing; it is wired only while the button is enabled.
#pragma once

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

private:
    void OnClick();

    kiln::Subscriptions m_subscriptions;
};
