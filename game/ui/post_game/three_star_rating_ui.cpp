/*
 * Maps a star count to one of three animator triggers and gives the animation's star event a
 * receiver.
 */
#include "game/ui/post_game/three_star_rating_ui.h"

#include "kiln/core/type_registry.h"

void ThreeStarRatingUI::describe(kiln::TypeBuilder<ThreeStarRatingUI>& type) {
    type.field("animator", &ThreeStarRatingUI::animator)
        .method("PlayStarRating", &ThreeStarRatingUI::PlayStarRating)
        .method("OnStarShow", &ThreeStarRatingUI::OnStarShow);
}

void ThreeStarRatingUI::PlayStarRating(int p_starCount) {
    switch (p_starCount) {
        // Shares the case below, so a count of 0 still plays the one-star animation.
        case 0:
        case 1:
            animator->setTrigger("trig1Star");
            break;
        case 2:
            animator->setTrigger("trig2Star");
            break;
        case 3:
            animator->setTrigger("trig3Star");
            break;
        // Counts such as -1 or 4 set no trigger and leave the animator as it was.
        default:
            break;
    }
}

void ThreeStarRatingUI::OnStarShow() {}
