// CashNoteUI: a money counter text. It shows an amount at once, or counts from an old amount up
// to a new one with a step that grows by one every frame (1, 3, 6, 10, ...), so small and large
// gains both take a moment to watch.
#pragma once

#include <functional>

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/task.h"
#include "kiln/ui/text.h"

class CashNoteUI : public kiln::Component {
public:
    // May be empty.
    using Callback = std::function<void()>;

    static void describe(kiln::TypeBuilder<CashNoteUI>& type);

    kiln::Ref<kiln::ui::Text> cashValue;

    // `p_amount` in decimal, now.
    void SetCashDisplayDirect(int p_amount);
    // After 1 second of game time, counts from `p_oldMoney` up to `p_newMoney` (one step per
    // frame; the last counted value may pass the new amount for one frame), shows the new
    // amount, holds it 1 second and calls `p_onDone`. An old amount at or above the new one
    // shows the new amount right after the first second. Nothing cancels a count, and counts
    // started side by side each write their own values.
    void SetCashDisplayRollUp(int p_oldMoney, int p_newMoney, Callback p_onDone);

private:
    kiln::Task RollMoneyUp(int p_oldMoney, int p_newMoney, Callback p_onDone);
};
