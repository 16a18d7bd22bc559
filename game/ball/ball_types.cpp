#include "game/ball/ball_types.h"

#include "game/ball/gesture_controller.h"
#include "game/ball/hp_visual_handler.h"
#include "game/ball/orbel_controller.h"
#include "kiln/core/type_registry.h"

void registerGameBallTypes() {
    kiln::TypeRegistry& registry = kiln::TypeRegistry::global();
    registry.add<Orbel::GestureController>("Orbel.GestureController");
    registry.add<HPVisualHandler>("HPVisualHandler");
    registry.add<OrbelController>("OrbelController");
}
