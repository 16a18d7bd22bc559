/*
 * Pops a money note for an earned amount. ShowMoneyEarned picks a note from the bound model at
 * random, writes the formatted amount into its text child, then runs two scale tweens, the second
 * started by the first one's completion. The end of that chain switches the note off again, so a
 * pop needs no further call. The view has to be bound to its model before an amount can be shown.
 */
#include "game/ui/money_notes/cash_note_ui_view.h"

#include <cstdio>
#include <string>

#include "kiln/base/errors.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/tween/tween.h"
#include "kiln/ui/text.h"

namespace {
constexpr float kGrowth = 0.25f;
constexpr float kGrowSeconds = 0.25f;
constexpr float kHoldSeconds = 0.5f;
constexpr float kShrinkSeconds = 0.25f;

// "+" and the amount in the general form of a float: "+7", "+2.5", "+1234567".
std::string MoneyText(float p_moneyEarned) {
    char digits[32];
    // Seven digits is the limit of the plain form: 1234567 gives "1234567", while 12345678 turns
    // into "1.234568e+07".
    std::snprintf(digits, sizeof digits, "%.7g", static_cast<double>(p_moneyEarned));
    return std::string("+") + digits;
}
}  // namespace

void CashNoteUIView::describe(kiln::TypeBuilder<CashNoteUIView>& type) {
    type.inherits<Vantorel::MVCUIView>().method("ShowMoneyEarned",
                                                &CashNoteUIView::ShowMoneyEarned);
}

void CashNoteUIView::Create(const kiln::Ref<kiln::ui::Canvas>& p_canvas,
                            const CashNoteUIModel& p_assets,
                            const std::function<void(CashNoteUIView&)>& p_onCreate) {
    CreateView<CashNoteUIView, CashNoteUIModel>("CashNoteUIView", p_canvas, p_assets, p_onCreate);
}

CashNoteUIModel* CashNoteUIView::UIModel() const {
    return dynamic_cast<CashNoteUIModel*>(_baseAssetModel.get());
}

void CashNoteUIView::ShowMoneyEarned(float p_moneyEarned) {
    CashNoteUIModel& model = BoundModel<CashNoteUIModel>();
    const int count = static_cast<int>(model.goCashNotePopUps.size());
    kiln::SceneNode& note = *kiln::at(model.goCashNotePopUps, engine().random().range(0, count));
    // Comes before the new pop starts, so that an earlier pop's chain does not go on scaling this
    // note or switch it off midway.
    kiln::tween::cancel(note.object());
    const glm::vec3 rest = note.localScale();
    note.object().setActive(true);

    kiln::SceneNode* label = note.find(CashNoteUIModel::kMoneyTextName);
    kiln::ui::Text* text = label ? label->object().getComponent<kiln::ui::Text>() : nullptr;
    // One check covers both a missing child and a child without a text, since a null label also
    // leaves the text null.
    if (!text) {
        throw kiln::CallbackError("note '" + note.object().path() + "' has no \"" +
                                  CashNoteUIModel::kMoneyTextName + "\" child with a text");
    }
    text->setText(MoneyText(p_moneyEarned));

    const kiln::Ref<kiln::SceneNode> popping(note);
    // From a scale of 1 the note grows to 1.25 and returns to 1, in 0.25 + 0.5 + 0.25 = 1 second.
    // The captures are copies because the callbacks run after this method has returned.
    kiln::tween::scale(note, rest + kGrowth, kGrowSeconds).setOnComplete([popping, rest] {
        kiln::tween::scale(*popping, rest, kShrinkSeconds)
            .setDelay(kHoldSeconds)
            .setOnComplete([popping] { popping->object().setActive(false); });
    });
}
