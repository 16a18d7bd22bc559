// StarRatingByHealth: rates a won level when the win panel shows: three stars for a glass ball
// that finished whole, one fewer for each hit point lost, never fewer than one.
#pragma once

#include "game/ui/post_game/three_star_rating_ui.h"
#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"

class StarRatingByHealth : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<StarRatingByHealth>& type);

    // The stars for `p_currentHP` hit points left.
    static int StarsFor(int p_currentHP);

    kiln::Ref<ThreeStarRatingUI> rating;

    void OnEnable() override;
};
