// RestartLevelButton: what the HUD's restart button does. Its button's click calls RestartLevel
// by name; that runs the designer-bound `onRestart` calls (the HUD template hides the HUD
// through its model's restart handler) and replays the level through the game flow, as after a
// lost level.
//
// Two clicks do not count: one whose press began before the button showed (the tap that starts
// a level would restart it when it lands where the button appears that same frame), and one
// after the level's result is decided, while the post-game screen is on its way or up.
#pragma once

#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/registration.h"
#include "kiln/core/subscriptions.h"
#include "kiln/ui/method_call.h"

class RestartLevelButton : public kiln::Component {
public:
    RestartLevelButton();

    static void describe(kiln::TypeBuilder<RestartLevelButton>& type);

    // Run, in order, before the level restarts.
    std::vector<kiln::ui::MethodCall> onRestart;

    void RestartLevel();

    void OnEnable() override;
    void Update() override;

private:
    void OnLevelDecided();
    void OnPlayerHP(int p_currentHP);

    // The button has been seen released since it was last enabled.
    bool m_armed = false;
    bool m_isDecided = false;

    kiln::Subscriptions m_subscriptions;
};
