/*
 * Runs the type registration of each game area in turn, then hands over the reset of static state.
 * Nothing here remembers an earlier call, so a second one would repeat it all.
 */
#include "game/game_types.h"

#include "game/audio/audio_types.h"
#include "game/ball/ball_types.h"
#include "game/camera/camera_types.h"
#include "game/core/core_types.h"
#include "game/level/level_types.h"
#include "game/pools/pools_types.h"
#include "game/static_state.h"
#include "game/ui/ui_types.h"
#include "kiln/core/static_reset.h"

void registerGameTypes() {
    registerGameCoreTypes();
    registerGameBallTypes();
    registerGameCameraTypes();
    registerGameLevelTypes();
    registerGameUITypes();
    registerGameAudioTypes();
    registerGamePoolsTypes();
    kiln::addStaticReset(&resetStaticState);
}
