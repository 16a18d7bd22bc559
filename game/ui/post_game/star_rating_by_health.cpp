#include "game/ui/post_game/star_rating_by_health.h"

#include <algorithm>

#include "game/core/player_data.h"
#include "kiln/core/type_registry.h"

namespace {
constexpr int kMaxStars = 3;
}  // namespace

void StarRatingByHealth::describe(kiln::TypeBuilder<StarRatingByHealth>& type) {
    type.field("rating", &StarRatingByHealth::rating);
}

int StarRatingByHealth::StarsFor(int p_currentHP) {
    return std::clamp(kMaxStars - (PlayerData::MAX_HP - p_currentHP), 1, kMaxStars);
}

void StarRatingByHealth::OnEnable() {
    ThreeStarRatingUI& stars = *rating;
    // A trigger left from a panel hidden before its animator ran would pick the wrong count.
    for (const char* trigger : {"trig1Star", "trig2Star", "trig3Star"}) {
        stars.animator->resetTrigger(trigger);
    }
    stars.PlayStarRating(StarsFor(PlayerData::currentHP));
}
