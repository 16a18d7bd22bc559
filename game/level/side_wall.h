// SideWall: an obstacle along the edge of the track that never costs hit points. It runs the
// obstacle's hit reaction without announcing a hit, and a ball that meets it slowly is stopped,
// turned straight down the track again and sent on.
#pragma once

#include "game/level/obstacle.h"

class SideWall : public Obstacle {
public:
    static void describe(kiln::TypeBuilder<SideWall>& type);

    void ProcessCollision(OrbelController& p_oc, bool p_DontCallEvent) override;
};
