// SkinShop: the skins on offer and the player's own. A skin is bought once with the saved coins and
// kept; the one chosen dresses the glass ball in play (BallSkin). The preferences keep
// "skinOwned<n>" (1 once the skin at place n of the list is bought) and "skinChosen" (the chosen
// one's place), so the list of skins only ever grows at its end. Free skins are owned from the
// start; the first skin is worn until another is chosen.
//
// Scene set-up: on the main scene's "Skins" object, listing the Skin objects under it in the
// order the skins screen shows them.
#pragma once

#include <string>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"

class Skin;

class SkinShop : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<SkinShop>& type);

    // Raised when the player chooses a skin, with its place in the list.
    static inline kiln::Event<int> onSkinChosen;

    std::vector<kiln::Ref<Skin>> skins;

    // The shop in `p_engine`'s loaded scenes; nullptr when there is none (a level played on its
    // own).
    static SkinShop* Find(kiln::Engine& p_engine);

    int Count() const { return static_cast<int>(skins.size()); }
    // The skin at `p_skin`; a place off the list is an engine error.
    const Skin& At(int p_skin) const;
    bool Owns(int p_skin) const;
    // Whether the saved coins pay for it.
    bool CanAfford(int p_skin) const;
    // Pays for the skin with the saved coins and keeps it (saved at once). True when the skin is
    // the player's, bought now or before; false, changing nothing, when the coins fall short.
    bool Buy(int p_skin);
    // Wears an owned skin from now on (saved at once); false, changing nothing, for one not owned.
    bool Choose(int p_skin);
    // The place of the skin worn: the saved choice while it is owned and on the list, else 0.
    int Chosen() const;

private:
    static std::string OwnedKey(int p_skin);
};
