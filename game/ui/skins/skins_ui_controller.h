// SkinsUIController: the skins screen, opened from the main menu. It shows a card per skin of the
// SkinShop with the player's saved coins; a tap on a skin not owned buys it when the coins allow
// (and wears it at once), or says how many coins are missing; a tap on an owned skin wears it.
// The close button (the back key too) hides the screen.
#pragma once

#include <vector>

#include "game/ui/framework/mvc_ui_controller.h"
#include "game/ui/skins/skin_card.h"
#include "game/ui/skins/skins_ui_model.h"
#include "game/ui/skins/skins_ui_view.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/template_ref.h"

namespace kiln {
template <class Source, class Listener>
class SourceLinks;
}  // namespace kiln

class SkinShop;

namespace Vantorel {

class SkinsUIController : public MVCUIController, public SkinsUIView::IListener {
public:
    static void describe(kiln::TypeBuilder<SkinsUIController>& type);

    void InstantiateUI() override;
    // Shows the screen on top with a card for every skin, as things stand now.
    void ShowUI() override;
    void OnClickClose() override;

    const std::vector<kiln::Ref<SkinCard>>& cards() const { return m_cards; }

    void Start() override;
    void OnDisable() override;

private:
    void OnClickSkin(int p_skin);
    // Makes the cards once, then shows each skin's state and the coins afresh.
    void Refresh(const SkinShop& p_shop);
    static const kiln::SourceLinks<SkinCard, SkinsUIController>& CardLinks();

    kiln::TemplateRef<SkinsUIModel> m_skinsUIModel;
    kiln::Ref<SkinsUIView> m_skinsUIView;
    // The object template of one card.
    kiln::TemplateRef<SkinCard> m_skinCard;
    std::vector<kiln::Ref<SkinCard>> m_cards;
};

}  // namespace Vantorel
