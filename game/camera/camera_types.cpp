/*
 * Adds the camera manager, the follow rig and the level target component to the global type
 * registry, after the engine's own virtual camera types.
 */
#include "game/camera/camera_types.h"

#include "game/camera/camera_manager.h"
#include "game/camera/hard_follow.h"
#include "game/camera/level_camera_targets.h"
#include "kiln/core/type_registry.h"
#include "kiln/vcam/vcam_system.h"

void registerGameCameraTypes() {
    kiln::registerVcamTypes();
    kiln::TypeRegistry& types = kiln::TypeRegistry::global();
    types.add<CameraManager>("CameraManager");
    types.add<HardFollow>("HardFollow");
    types.add<LevelCameraTargets>("LevelCameraTargets");
}
