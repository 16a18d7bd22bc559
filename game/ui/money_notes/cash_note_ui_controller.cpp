/*
 * Creates the money-notes view at Start and forwards earned amounts to it. The creation callback
 * stores the view and binds it with its model through InitUI.
 */
#include "game/ui/money_notes/cash_note_ui_controller.h"

#include "kiln/core/type_registry.h"

namespace Vantorel {

void CashNoteUIController::describe(kiln::TypeBuilder<CashNoteUIController>& type) {
    type.inherits<MVCUIController>()
        .field("m_ingameUIModel", &CashNoteUIController::m_ingameUIModel)
        .method("DisplayCashNote", &CashNoteUIController::DisplayCashNote);
}

void CashNoteUIController::Start() {
    InstantiateUI();
}

void CashNoteUIController::InstantiateUI() {
    CashNoteUIView::Create(_canvas, *m_ingameUIModel, [this](CashNoteUIView& p_view) {
        m_ingameUIView = kiln::Ref<CashNoteUIView>(p_view);
        InitUI(kiln::Ref<MVCUIModel>(p_view.UIModel()), kiln::Ref<MVCUIView>(p_view));
    });
}

void CashNoteUIController::DisplayCashNote(float p_moneyEarned) {
    // Relies on the view stored by InstantiateUI, so amounts can be shown only after Start has
    // run.
    m_ingameUIView->ShowMoneyEarned(p_moneyEarned);
}

}  // namespace Vantorel
