/*
 * Adds the components of the glass ball and its coloured balls to the global type registry, each
 * under a fixed name, after registering the engine's physics types.
 */
#include "game/ball/ball_types.h"

#include "game/ball/ball_grounder.h"
#include "game/ball/ball_skin.h"
#include "game/ball/colorful_ball.h"
#include "game/ball/destructible_ball.h"
#include "game/ball/gesture_controller.h"
#include "game/ball/hp_visual_handler.h"
#include "game/ball/inside_ball_handler.h"
#include "game/ball/orbel_controller.h"
#include "game/ball/shattered_glass_piece.h"
#include "kiln/core/type_registry.h"
#include "kiln/physics/physics_system.h"

void registerGameBallTypes() {
    // The ball's template and the level scenes name the engine's bodies and colliders.
    kiln::registerPhysicsTypes();
    kiln::TypeRegistry& registry = kiln::TypeRegistry::global();
    // The name is a string of its own, with a dot for the C++ namespace, so renaming a class in
    // code does not change the name it is registered under.
    registry.add<Orbel::GestureController>("Orbel.GestureController");
    registry.add<HPVisualHandler>("HPVisualHandler");
    registry.add<OrbelController>("OrbelController");
    registry.add<ColorfulBall>("ColorfulBall");
    registry.add<InsideBallHandler>("InsideBallHandler");
    registry.add<ShatteredGlassPiece>("ShatteredGlassPiece");
    registry.add<DestructibleBall>("DestructibleBall");
    registry.add<BallGrounder>("BallGrounder");
    registry.add<BallSkin>("BallSkin");
}
