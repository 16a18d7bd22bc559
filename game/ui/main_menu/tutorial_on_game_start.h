// TutorialOnGameStart: shows a screen's tutorial hint (the HUD's "swipe to steer") when the
// player starts a level: the first start only, until that screen's tutorial is reset.
#pragma once

#include "game/ui/framework/mvc_ui_controller.h"
#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/subscriptions.h"

class TutorialOnGameStart : public kiln::Component {
public:
    TutorialOnGameStart();

    static void describe(kiln::TypeBuilder<TutorialOnGameStart>& type);

    // The screen whose hint shows.
    kiln::Ref<Vantorel::MVCUIController> controller;
    // Seconds of game time the hint stays.
    float duration = 3.0f;

private:
    void OnGameStarted();

    kiln::Subscriptions m_subscriptions;
};
