// ScreenFader: hides scene changes behind a full-screen black image by fading its alpha. Between
// fades the image is either inactive (after a fade to clear) or active and opaque (after a fade
// to solid). A singleton of the persistent main scene.
#pragma once

#include <functional>

#include "kiln/core/mono_singleton.h"
#include "kiln/core/registration.h"
#include "kiln/ui/image.h"

class ScreenFader : public kiln::MonoSingleton<ScreenFader> {
public:
    // Every callback may be empty.
    using Callback = std::function<void()>;

    static void describe(kiln::TypeBuilder<ScreenFader>& type);

    // Each fade tweens the image's alpha from whatever it is at the tween's start, over seconds
    // of game time, with the tween library's default easing. Starting a fade while another runs
    // on the same image is not guarded against; the game's flow never does it.

    // Moves the fader over its siblings, shows the image, calls `p_onStart`, fades to alpha 0,
    // then hides the image and calls `p_onDone`.
    void FadeToClear(float p_fadeTime, Callback p_onDone, Callback p_onStart);
    // Shows the image, calls `p_onStart` and fades to alpha 1; `p_onDone` when opaque. The image
    // stays shown.
    void FadeToSolid(float p_fadeTime, Callback p_onDone, Callback p_onStart);
    // Half the time to opaque, `p_onMidProgress`, half the time to clear, then hides the image
    // and calls `p_onDone`.
    void FadeToSolidThenClear(float p_fadeTime, Callback p_onMidProgress, Callback p_onDone);
    // Opaque black at once, then FadeToClear.
    void FadeToClearFromInstantSolid(float p_fadeTime, Callback p_onDone, Callback p_onStart);
    // Opaque black at once.
    void SetToSolid();

private:
    // Full-screen, drawn over the game; only its alpha and its object's active flag change.
    kiln::Ref<kiln::ui::Image> m_blackScreenImg;
};
