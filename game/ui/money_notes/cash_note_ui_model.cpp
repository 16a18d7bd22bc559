#include "game/ui/money_notes/cash_note_ui_model.h"

void CashNoteUIModel::describe(kiln::TypeBuilder<CashNoteUIModel>& type) {
    type.inherits<Vantorel::MVCUIModel>().field("goCashNotePopUps",
                                                &CashNoteUIModel::goCashNotePopUps);
}
