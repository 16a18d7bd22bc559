// ThreeStarRatingUI: plays a star display's animation for one, two or three stars by its
// triggers "trig1Star", "trig2Star" and "trig3Star". It sits on the animator's object so that it
// receives the animation's "OnStarShow" events.
#pragma once

#include "kiln/anim/animator.h"
#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"

class ThreeStarRatingUI : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<ThreeStarRatingUI>& type);

    kiln::Ref<kiln::Animator> animator;

    // 0 and 1 play one star, 2 two, 3 three; other counts play nothing.
    void PlayStarRating(int p_starCount);
    // The animation's event as each star lands; nothing to do.
    void OnStarShow();
};
