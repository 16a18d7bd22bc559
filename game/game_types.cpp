/*
 * Registers the game's component types by delegating to one function for each area: core, ball,
 * camera, level, UI and audio.
 */
#include "game/game_types.h"

#include "game/audio/audio_types.h"
#include "game/ball/ball_types.h"
#include "game/camera/camera_types.h"
#include "game/core/core_types.h"
#include "game/level/level_types.h"
#include "game/ui/ui_types.h"

void registerGameTypes() {
    registerGameCoreTypes();
    registerGameBallTypes();
    registerGameCameraTypes();
    registerGameLevelTypes();
    registerGameUITypes();
    registerGameAudioTypes();
}
