// UnlockItemUI: how far an item is from being unlocked, as a bar that empties while the
// percentage climbs and a text such as "07%". The percentage can be set at once or counted up to
// a target at rollUpSpeed points per second of game time.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/task.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

class UnlockItemUI : public kiln::Component {
public:
    // Percentage points in a whole bar.
    static constexpr float CONVERTER = 100.0f;

    static void describe(kiln::TypeBuilder<UnlockItemUI>& type);

    // A filled image: full at 0 %, empty at 100 %.
    kiln::Ref<kiln::ui::Image> progressBar;
    kiln::Ref<kiln::ui::Text> txtPercentage;
    // Percentage points per second of game time.
    float rollUpSpeed = 40.0f;

    // Shows `p_percentage` at once.
    void InitializePercentage(float p_percentage);
    // Counts up from the shown percentage to `p_targetPercentage`, one step per frame, the first
    // step now. A target at or below the shown value is shown at once. Tasks started while one
    // runs run beside it, and both add to the shown value.
    void AnimatePercentageTrigger(float p_targetPercentage);
    // Designer shortcuts: 50 % at once; a count up to 100 %.
    void TestInit();
    void TestRollUp();

    float currentPercentage() const { return m_currentPercentage; }

private:
    kiln::Task AnimatePercentage(float p_targetPercentage);
    void ApplyDisplayToUI();

    float m_currentPercentage = 0.0f;
};
