/*
 * Runs the skins screen between the shop, the cards and the view. Start creates the view hidden;
 * ShowUI then looks up the shop, brings cards and coins up to date and shows the screen. A card
 * tap comes back through the card links, tries to buy and wear the skin, and refreshes the same
 * cards. The shop is looked up anew for each opening and tap, while the cards are kept between
 * openings.
 */
#include "game/ui/skins/skins_ui_controller.h"

#include <string>

#include "game/core/player_data.h"
#include "game/core/skin.h"
#include "game/core/skin_shop.h"
#include "kiln/base/errors.h"
#include "kiln/core/engine.h"
#include "kiln/core/subscriptions.h"
#include "kiln/core/type_registry.h"

namespace Vantorel {

void SkinsUIController::describe(kiln::TypeBuilder<SkinsUIController>& type) {
    type.inherits<MVCUIController>()
        .field("m_skinsUIModel", &SkinsUIController::m_skinsUIModel)
        .field("m_skinCard", &SkinsUIController::m_skinCard);
}

void SkinsUIController::Start() {
    InstantiateUI();
}

void SkinsUIController::OnDisable() {
    for (const kiln::Ref<SkinCard>& card : m_cards) {
        // A card may have been destroyed already, in which case its reference gives null and there
        // is nothing to unlink.
        if (SkinCard* listened = card.get()) CardLinks().unlink(*listened, *this);
    }
    // A screen that was never created has no one to unsubscribe from.
    if (m_skinsUIView) m_skinsUIView->Unsubscribe(*this);
}

void SkinsUIController::InstantiateUI() {
    SkinsUIView::Create(_canvas, *m_skinsUIModel, [this](SkinsUIView& p_view) {
        // The view is stored first, as the other methods reach it through this member; hiding
        // comes last, once the screen is set up and subscribed.
        m_skinsUIView = kiln::Ref<SkinsUIView>(p_view);
        InitUI(kiln::Ref<MVCUIModel>(p_view.UIModel()), kiln::Ref<MVCUIView>(p_view));
        p_view.Subscribe(*this);
        HideUI();
    });
}

void SkinsUIController::ShowUI() {
    const SkinShop* shop = SkinShop::Find(engine());
    if (!shop) throw kiln::CallbackError("no SkinShop in the loaded scenes: no skins to show");
    // Clears what an earlier visit left on the message line.
    m_skinsUIView->SetMessage("");
    Refresh(*shop);
    MVCUIController::ShowUI();
}

void SkinsUIController::Refresh(const SkinShop& p_shop) {
    // Start must have created the view by now, since it is dereferenced here without a check.
    SkinsUIView& view = *m_skinsUIView;
    // The list only grows: cards made before stay, and skins added since get theirs.
    for (int i = static_cast<int>(m_cards.size()); i < p_shop.Count(); ++i) {
        kiln::SceneObject& copy = engine().instantiate((*m_skinCard).gameObject());
        SkinCard& card = *copy.getComponent<SkinCard>();
        // The index has to be set before the loop below, which asks the shop about each card by
        // card.index().
        card.SetSkin(i, p_shop.At(i));
        view.AddCard(card);
        CardLinks().link(card, *this);
        m_cards.emplace_back(card);
    }
    const int worn = p_shop.Chosen();
    for (const kiln::Ref<SkinCard>& listed : m_cards) {
        SkinCard& card = *listed;
        card.ShowState(p_shop.Owns(card.index()), card.index() == worn,
                       p_shop.CanAfford(card.index()));
    }
    view.SetMoneyText(PlayerData::SavedMoney());
}

// Taps on owned skins go through Buy as well, and reach Choose only when it returns true.
void SkinsUIController::OnClickSkin(int p_skin) {
    SkinShop* found = SkinShop::Find(engine());
    if (!found) throw kiln::CallbackError("no SkinShop in the loaded scenes to buy from");
    SkinShop& shop = *found;
    if (!shop.Buy(p_skin)) {
        // With a price of 500 and 320 coins saved, the message starts with "180 more coins for ".
        const int missing = shop.At(p_skin).price - PlayerData::SavedMoney();
        m_skinsUIView->SetMessage(std::to_string(missing) + " more coins for " +
                                  shop.At(p_skin).title);
        return;
    }
    shop.Choose(p_skin);
    m_skinsUIView->SetMessage("");
    // Buying changes the coins, and with them what the other cards can afford, so the whole list
    // is shown again.
    Refresh(shop);
}

void SkinsUIController::OnClickClose() {
    HideUI();
}

const kiln::SourceLinks<SkinCard, SkinsUIController>& SkinsUIController::CardLinks() {
    // Built on the first call and shared from then on, so linking and unlinking use the same
    // table.
    static const kiln::SourceLinks<SkinCard, SkinsUIController> links{
        {&SkinCard::onClick, &SkinsUIController::OnClickSkin}};
    return links;
}

}  // namespace Vantorel
