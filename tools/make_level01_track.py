#!/usr/bin/env python3
"""Lays out the first level's road: writes the "Track" object of assets/scenes/level01.json, the
"Finish and Falls" group (finish arch, gumball machine, a dead zone under every piece of road and
one under the whole level), and the level's start, finish and focus-camera nodes, from the list of
road pieces below. Everything else in the scene (the other groups' track elements) is kept.

    tools/make_level01_track.py

The road itself (pieces, walls, turn pads, dead zones) is laid by tools/level_road.py, which the
level descriptions' tool uses too.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from format_json import render  # noqa: E402
from level_road import (BEND_PITCH, FINISH_TARGET, RUN_OUT_WALL_HEIGHT,  # noqa: E402
                        ROAD_WIDTH, WALL_SURFACE, WALL_WIDTH, Palette, Piece, Road, add, axes,
                        box, dead_zone_floor, dead_zones, fall_limit, finish_cameras, lay_road,
                        point_on, rounded, template)

SCENE = os.path.join(os.path.dirname(__file__), "..", "assets", "scenes", "level01.json")

ROAD_COLOUR = [0.8, 0.78, 0.75, 1]
WALL_COLOUR = [0.35, 0.55, 0.85, 1]
RUN_OUT_COLOUR = [0.93, 0.88, 0.78, 1]

PIECES = [
    Piece("Road", 120.0, 10.0, 0.0),
    Piece("Road 2", 80.0, 5.0, 0.0),
    Piece("Bend Right", 25.0, BEND_PITCH, 10.0),
    Piece("Bend Middle", 6.0, BEND_PITCH, 0.0),
    Piece("Bend Left", 25.0, BEND_PITCH, -10.0),
    Piece("Bend Exit", 5.0, BEND_PITCH, 0.0),
    Piece("Road 3", 60.0, 6.0, 0.0),
    Piece("Bend Left 2", 25.0, BEND_PITCH, -10.0),
    Piece("Bend Middle 2", 6.0, BEND_PITCH, 0.0),
    Piece("Bend Right 2", 25.0, BEND_PITCH, 10.0),
    Piece("Bend Exit 2", 5.0, BEND_PITCH, 0.0),
    Piece("Road 4", 80.0, 5.0, 0.0),
    Piece("Finish Straight", 25.0, 2.0, 0.0),
    Piece("Run-out", 30.0, 3.0, 0.0, RUN_OUT_WALL_HEIGHT, RUN_OUT_COLOUR),
]
START_POINT = (0.0, 10.0, 0.0)
ROAD = Road(PIECES, START_POINT, Palette(ROAD_COLOUR, WALL_COLOUR),
            # An opening in the walls, where the level tempts the player to the edge.
            gaps=[("Road 2", "Right", 32.0, 56.0)])
# Where, along the finish straight, the finish line lies.
FINISH_AT = 20.0
# The glass panel's count. The best path is the pick-up's 5, +10 (x2 gives only 10 on 5 balls),
# x3, +15 and the second pick-up: 65. At 48 (74 % of it) the middle group decides: x3 wins even
# after a wrong first choice (50), +10 there loses (45).
PANEL_BALLS = 48


def track(placed, road):
    first = PIECES[0]
    first_forward, first_up, _ = axes(first.pitch, 0.0)
    back_wall_centre = add(add(START_POINT, first_forward, 0.35), first_up, 0.55)
    objects = list(road)
    # Across the top of the first piece, so a swipe back does not drop the ball off it.
    objects.insert(3, box("Back Wall", back_wall_centre, [first.pitch, 0, 0],
                          [ROAD_WIDTH + 2 * WALL_WIDTH, 1.2, 0.5], WALL_COLOUR, WALL_SURFACE))
    # The jump in the middle of the first piece: slippery, on the "Ramp" layer, tipped up a
    # little more than the road so that the ball leaves it upwards.
    ramp = box("Ramp", point_on(placed, "Road", 62.13, -0.186), [10.3, 0, 0], [5, 0.4, 9],
               [0.95, 0.55, 0.2, 1],
               {"staticFriction": 0, "dynamicFriction": 0, "bounciness": 0}, layer="Ramp")
    objects.insert(4, ramp)
    return {"name": "Track", "children": objects}


def finish_and_falls(placed, finish):
    objects = [template("templates/level/finish_line.json", "Finish Line", finish,
                        [PIECES[-2].pitch, 0, 0])]
    objects.append(template("templates/level/gumball_machine.json", "Gumball Machine",
                            placed[-1].at, [0, 0, 0]))
    objects += dead_zones(placed)
    objects.append(dead_zone_floor(placed, 0.0, 160.0))
    return {"name": "Finish and Falls", "children": objects}


def main():
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    level = next(o for o in scene["objects"] if o["name"] == "Level")
    road, placed = lay_road(ROAD)
    children = level["children"]
    by_name = {c.get("name"): c for c in children}

    start = point_on(placed, "Road", 10.0, 1.3)
    by_name["Start"]["position"] = rounded(start)
    finish = point_on(placed, "Finish Straight", FINISH_AT)
    by_name["Finish"]["position"] = rounded(finish)
    # The end's cameras go with the released balls into the glass panel and on into the gumball
    # machine, then frame the filled machine.
    cameras = finish_cameras(1, finish, 0.0, placed[-1].at,
                             "Level/Finish and Falls/Gumball Machine")
    children[:] = [c for c in children
                   if not (c.get("name", "").startswith("Focus") or c.get("name") == FINISH_TARGET)]
    after = children.index(by_name["Finish"]) + 1
    children[after:after] = cameras
    level_fields = next(c for c in level["components"] if c["type"] == "Level")["fields"]
    level_fields["cameraFocus"] = [f"Level/{c['name']}" for c in cameras
                                   if c["name"].startswith("Focus")]
    index = children.index(by_name["Track"])
    children[index] = track(placed, road)
    group = finish_and_falls(placed, finish)
    if "Finish and Falls" in by_name:
        children[children.index(by_name["Finish and Falls"])] = group
    else:
        children.insert(index + 1, group)
    glass_group = by_name["Glass, Water and Fans"]["children"]
    panel = next(c for c in glass_group if c.get("name") == "Breakable Glass")
    panel["overrides"] = [{"path": "Counter", "type": "BreakableGlass",
                           "fields": {"requiredBalls": PANEL_BALLS}}]
    for ball in children:
        if ball.get("template") == "templates/ball/glass_ball.json":
            ball["position"] = rounded(start)
            ball["overrides"] = [{"path": "Ball", "type": "FreeFallChecker",
                                  "fields": {"yLimit": fall_limit(placed)}}]

    with open(SCENE, "w", encoding="utf-8") as f:
        f.write(render(scene, 0) + "\n")
    for p in placed:
        print(f"{p.name:16} from {rounded(p.at)} pitch {p.pitch} yaw {p.yaw} length {p.length}")


if __name__ == "__main__":
    main()
