#include "game/ui/money_notes/cash_note_ui.h"

#include <string>

#include "kiln/core/task.h"
#include "kiln/core/type_registry.h"

namespace {
constexpr float kRollUpHold = 1.0f;
}

void CashNoteUI::describe(kiln::TypeBuilder<CashNoteUI>& type) {
    type.field("cashValue", &CashNoteUI::cashValue)
        .method("SetCashDisplayDirect", &CashNoteUI::SetCashDisplayDirect);
}

void CashNoteUI::SetCashDisplayDirect(int p_amount) {
    cashValue->setText(std::to_string(p_amount));
}

void CashNoteUI::SetCashDisplayRollUp(int p_oldMoney, int p_newMoney, Callback p_onDone) {
    startTask("RollMoneyUp", RollMoneyUp(p_oldMoney, p_newMoney, std::move(p_onDone)));
}

kiln::Task CashNoteUI::RollMoneyUp(int p_oldMoney, int p_newMoney, Callback p_onDone) {
    co_await kiln::Wait{kRollUpHold};
    // Counted wider than int: near the int limit the growing step would otherwise overflow and
    // the count might never reach the new amount.
    long long step = 1;
    long long shown = p_oldMoney;
    while (shown < p_newMoney) {
        shown += step;
        cashValue->setText(std::to_string(shown));
        ++step;
        co_await kiln::NextFrame{};
    }
    cashValue->setText(std::to_string(p_newMoney));
    co_await kiln::Wait{kRollUpHold};
    if (p_onDone) p_onDone();
}
