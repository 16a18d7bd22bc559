/*
 * Sells skins and records the one worn, holding ownership and choice in the engine's preferences
 * rather than in the component. Buy takes the coins through PlayerData and then writes the owned
 * flag; Choose accepts only what Owns confirms; Chosen checks the saved place again on each read.
 */
#include "game/core/skin_shop.h"

#include "game/core/player_data.h"
#include "game/core/skin.h"
#include "game/ui/save_failed/save_failed_notice.h"
#include "kiln/base/errors.h"
#include "kiln/base/log.h"
#include "kiln/base/preferences.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"

namespace {
constexpr const char* kChosenKey = "skinChosen";
}  // namespace

void SkinShop::describe(kiln::TypeBuilder<SkinShop>& type) {
    type.field("skins", &SkinShop::skins);
}

SkinShop* SkinShop::Find(kiln::Engine& p_engine) {
    return p_engine.findObjectOfType<SkinShop>();
}

std::string SkinShop::OwnedKey(int p_skin) {
    return "skinOwned" + std::to_string(p_skin);
}

const Skin& SkinShop::At(int p_skin) const {
    return *kiln::at(skins, p_skin);
}

bool SkinShop::Owns(int p_skin) const {
    // The price is tested first, so a free skin needs no saved flag. A missing flag reads as 0,
    // not bought.
    return At(p_skin).price <= 0 || engine().preferences().getInt(OwnedKey(p_skin), 0) != 0;
}

bool SkinShop::CanAfford(int p_skin) const {
    return PlayerData::SavedMoney() >= At(p_skin).price;
}

bool SkinShop::Buy(int p_skin) {
    // Returning here keeps a second purchase of the same skin from taking the coins again.
    if (Owns(p_skin)) return true;
    const Skin& skin = At(p_skin);
    // The coins must be taken before the flag is written: a refusal leaves the skin unowned.
    if (!PlayerData::SpendMoney(skin.price)) {
        kiln::log::info("Skins: " + skin.title + " costs " + std::to_string(skin.price) +
                        " coins; " + std::to_string(PlayerData::SavedMoney()) + " are saved");
        return false;
    }
    kiln::Preferences& preferences = engine().preferences();
    // Bought is bought, whatever another copy of the game saved meanwhile.
    preferences.setMerge(OwnedKey(p_skin), kiln::Preferences::Merge::Greatest);
    preferences.setInt(OwnedKey(p_skin), 1);
    // A failed save brings up the notice but does not undo the purchase, and the call still
    // returns true.
    if (!preferences.save()) SaveFailedNotice::Show(engine());
    return true;
}

bool SkinShop::Choose(int p_skin) {
    if (!Owns(p_skin)) return false;
    kiln::Preferences& preferences = engine().preferences();
    preferences.setInt(kChosenKey, p_skin);
    if (!preferences.save()) SaveFailedNotice::Show(engine());
    // Raised after the choice is stored, so a listener that asks Chosen does not get the previous
    // skin. It is raised even when the save failed.
    onSkinChosen.raise(p_skin);
    return true;
}

int SkinShop::Chosen() const {
    // The range tests below must stay ahead of Owns, whose lookup fails for a place off the list:
    // with 4 skins, a saved 7 gives 0 without reaching it.
    const int chosen = engine().preferences().getInt(kChosenKey, 0);
    // A damaged save, or a list that has lost skins: the first skin is always there to wear.
    if (chosen < 0 || chosen >= Count() || !Owns(chosen)) return 0;
    return chosen;
}
