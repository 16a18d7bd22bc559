// CashNoteUIController: places the money-notes screen under its canvas before its first frame
// and pops a note for each amount it is given. The screen is not hidden after binding: it shows
// as its template was saved, with every note resting switched off.
#pragma once

#include "game/ui/framework/mvc_ui_controller.h"
#include "game/ui/money_notes/cash_note_ui_model.h"
#include "game/ui/money_notes/cash_note_ui_view.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/template_ref.h"

namespace Vantorel {

class CashNoteUIController : public MVCUIController {
public:
    static void describe(kiln::TypeBuilder<CashNoteUIController>& type);

    void InstantiateUI() override;
    // Pops a note showing "+" and `p_moneyEarned`.
    void DisplayCashNote(float p_moneyEarned);

    void Start() override;

private:
    // The money-notes screen's object template.
    kiln::TemplateRef<CashNoteUIModel> m_ingameUIModel;
    kiln::Ref<CashNoteUIView> m_ingameUIView;
};

}  // namespace Vantorel
