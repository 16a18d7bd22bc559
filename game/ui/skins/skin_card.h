// SkinCard: one skin on the skins screen: a preview (the glass tinted as the skin tints it, with
// dots in its coloured balls' colours), its name, and what a tap does: its price in coins while it
// is not owned (dimmed when the coins fall short), "USE" once owned, "IN USE" with a gold frame
// while worn. It reports taps with the skin's place in the shop's list.
#pragma once

#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/subscriptions.h"
#include "kiln/ui/button.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

class Skin;

class SkinCard : public kiln::Component {
public:
    SkinCard();

    static void describe(kiln::TypeBuilder<SkinCard>& type);

    // Raised on every tap with the skin's place in the list.
    kiln::Event<int> onClick;

    kiln::Ref<kiln::ui::Button> myButton;
    kiln::Ref<kiln::ui::Text> txtTitle;
    // The price, or what a tap does with a skin owned.
    kiln::Ref<kiln::ui::Text> txtState;
    // Shown beside a price only.
    kiln::Ref<kiln::SceneObject> goCoin;
    kiln::Ref<kiln::ui::Image> imgGlass;
    // Tinted in the skin's ball colours, in turn.
    std::vector<kiln::Ref<kiln::ui::Image>> imgBalls;
    // Shown while the skin is worn.
    kiln::Ref<kiln::SceneObject> goWornFrame;

    // What the card is for: the skin at `p_index` of the shop's list.
    void SetSkin(int p_index, const Skin& p_skin);
    // How the skin stands with the player.
    void ShowState(bool p_owned, bool p_worn, bool p_affordable);
    // Raises onClick with the index; myButton's clicks come here while this is enabled.
    void OnClick();

    int index() const { return m_index; }

private:
    int m_index = 0;
    int m_price = 0;
    kiln::Subscriptions m_subscriptions;
};
