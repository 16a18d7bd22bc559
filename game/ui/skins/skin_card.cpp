/*
 * Fills one skin card and reports taps on it. SetSkin comes first: it stores the index and price
 * and paints the preview, and ShowState later writes that stored price or the use label. ShowState
 * can be called again whenever ownership, the worn skin or the coins change, without touching the
 * preview. A click on myButton ends in onClick with the stored index.
 */
#include "game/ui/skins/skin_card.h"

#include <algorithm>
#include <string>

#include "game/core/skin.h"
#include "kiln/core/type_registry.h"
#include "kiln/render/material.h"

namespace {
constexpr glm::vec4 kPriceColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kShortColour{1.0f, 0.45f, 0.42f, 0.8f};
constexpr glm::vec4 kOwnedColour{0.45f, 0.95f, 0.5f, 1.0f};
// The glass is nearly clear in play; on the card it shows its tint more strongly.
constexpr float kLeastGlassAlpha = 0.45f;
}  // namespace

// A button destroyed before this component takes its clicks along with it.
SkinCard::SkinCard()
    : m_subscriptions(this,
                      {{&SkinCard::myButton, &kiln::ui::Button::onClick, &SkinCard::OnClick}}) {}

void SkinCard::describe(kiln::TypeBuilder<SkinCard>& type) {
    type.field("myButton", &SkinCard::myButton)
        .field("txtTitle", &SkinCard::txtTitle)
        .field("txtState", &SkinCard::txtState)
        .field("goCoin", &SkinCard::goCoin)
        .field("imgGlass", &SkinCard::imgGlass)
        .field("imgBalls", &SkinCard::imgBalls)
        .field("goWornFrame", &SkinCard::goWornFrame)
        .method("OnClick", &SkinCard::OnClick);
}

void SkinCard::SetSkin(int p_index, const Skin& p_skin) {
    m_index = p_index;
    m_price = p_skin.price;
    txtTitle->setText(p_skin.title);
    glm::vec4 glass = p_skin.glassColor;
    // Raises a faint tint only: an alpha of 0.2 becomes 0.45, while 0.6 stays as it is.
    glass.a = std::max(glass.a, kLeastGlassAlpha);
    imgGlass->setColor(glass);
    for (std::size_t i = 0; i < imgBalls.size(); ++i) {
        kiln::ui::Image& ball = *imgBalls[i];
        // A skin without ball materials hides the dots, and the skip below also keeps the modulo
        // from dividing by zero.
        const bool shown = !p_skin.ballMaterials.empty();
        ball.gameObject().setActive(shown);
        if (!shown) continue;
        // Materials repeat when there are more dots than materials: with two materials, five dots
        // take 0, 1, 0, 1, 0.
        const kiln::Material* material =
            p_skin.ballMaterials[i % p_skin.ballMaterials.size()].get();
        // An empty material slot gives a white dot.
        glm::vec4 colour = material ? material->getColor("_Color") : glm::vec4(1.0f);
        // The dots are drawn opaque whatever alpha the material's colour has.
        colour.a = 1.0f;
        ball.setColor(colour);
    }
}

void SkinCard::ShowState(bool p_owned, bool p_worn, bool p_affordable) {
    goWornFrame->setActive(p_worn);
    goCoin->setActive(!p_owned);
    kiln::ui::Text& state = *txtState;
    if (p_owned) {
        state.setText(p_worn ? "IN USE" : "USE");
        state.setColor(kOwnedColour);
    } else {
        // Before SetSkin has run the price is still 0 and would show as such.
        state.setText(std::to_string(m_price));
        state.setColor(p_affordable ? kPriceColour : kShortColour);
    }
}

void SkinCard::OnClick() {
    onClick.raise(m_index);
}
