// The four framings the camera manager switches between.
#pragma once

#include <cstdint>

enum class CameraState : std::int32_t {
    Main = 0,         // the ball at play
    DeadCam = 1,      // the ball shattered
    MainMenuCam = 2,  // waiting for the first tap
    RampCam = 3,      // the ball on a ramp
};
