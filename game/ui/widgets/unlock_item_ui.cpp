/*
 * Keeps one percentage and redraws the bar and the text from it after each change.
 * InitializePercentage sets it directly, while AnimatePercentageTrigger starts a task that raises
 * it a little each frame. Both end in ApplyDisplayToUI, so the bar and the text show the same
 * value.
 */
#include "game/ui/widgets/unlock_item_ui.h"

#include <cmath>
#include <cstdio>

#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"

void UnlockItemUI::describe(kiln::TypeBuilder<UnlockItemUI>& type) {
    type.field("progressBar", &UnlockItemUI::progressBar)
        .field("txtPercentage", &UnlockItemUI::txtPercentage)
        .field("rollUpSpeed", &UnlockItemUI::rollUpSpeed)
        .method("InitializePercentage", &UnlockItemUI::InitializePercentage)
        .method("AnimatePercentageTrigger", &UnlockItemUI::AnimatePercentageTrigger)
        .method("TestInit", &UnlockItemUI::TestInit)
        .method("TestRollUp", &UnlockItemUI::TestRollUp);
}

void UnlockItemUI::InitializePercentage(float p_percentage) {
    m_currentPercentage = p_percentage;
    ApplyDisplayToUI();
}

void UnlockItemUI::AnimatePercentageTrigger(float p_targetPercentage) {
    startTask("AnimatePercentage", AnimatePercentage(p_targetPercentage));
}

void UnlockItemUI::TestInit() {
    InitializePercentage(50.0f);
}

void UnlockItemUI::TestRollUp() {
    AnimatePercentageTrigger(100.0f);
}

kiln::Task UnlockItemUI::AnimatePercentage(float p_targetPercentage) {
    // The last step may overshoot the target for one frame; the next one lands on it exactly.
    while (m_currentPercentage < p_targetPercentage) {
        // Scaled by frame time, so the pace does not depend on the frame rate: from 50 to 100 at
        // 40 points per second takes about 1.25 s.
        m_currentPercentage += engine().time().deltaTime * rollUpSpeed;
        ApplyDisplayToUI();
        co_await kiln::NextFrame{};
    }
    m_currentPercentage = p_targetPercentage;
    ApplyDisplayToUI();
}

void UnlockItemUI::ApplyDisplayToUI() {
    progressBar->setFillAmount(1.0f - m_currentPercentage / CONVERTER);
    char text[32];
    // Rounds to the nearest whole number and pads to two digits: 7.4 gives "07%" beside a fill of
    // 0.926, and 100 gives "100%".
    std::snprintf(text, sizeof text, "%02ld%%", std::lround(m_currentPercentage));
    txtPercentage->setText(text);
}
