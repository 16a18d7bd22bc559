/*
 * Registers the virtual camera library's types and then the game's camera components, so that
 * scene files can name them.
 */
#include "game/camera/camera_types.h"

#include "game/camera/axis_rotate_camera.h"
#include "game/camera/billboard.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_drag.h"
#include "game/camera/camera_follow.h"
#include "game/camera/camera_manager.h"
#include "game/camera/hard_follow.h"
#include "game/camera/level_camera_targets.h"
#include "game/camera/released_balls_target.h"
#include "kiln/core/type_registry.h"
#include "kiln/vcam/vcam_system.h"

void registerGameCameraTypes() {
    kiln::registerVcamTypes();
    kiln::TypeRegistry& types = kiln::TypeRegistry::global();
    // The string is the name a scene file uses for the component, so it has to stay the same when
    // the class is renamed, or existing scenes stop finding it.
    types.add<CameraManager>("CameraManager");
    types.add<HardFollow>("HardFollow");
    types.add<LevelCameraTargets>("LevelCameraTargets");
    types.add<CameraFollow>("CameraFollow");
    types.add<CameraController>("CameraController");
    types.add<AxisRotateCamera>("AxisRotateCamera");
    types.add<Billboard>("Billboard");
    types.add<CameraDrag>("CameraDrag");
    types.add<ReleasedBallsTarget>("ReleasedBallsTarget");
}
