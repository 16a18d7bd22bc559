#!/usr/bin/env python3
"""Lays out the first level's road: writes the "Track" object of assets/scenes/level01.json, the
"Finish and Falls" group (finish arch, gumball machine, a dead zone under every piece of road and
one under the whole level), and the level's start, finish and focus-camera nodes, from the list of
road pieces below. Everything else in the scene (the other groups' track elements) is kept.

    tools/make_level01_track.py

Each piece of road starts where the one before it ends, at the middle of the road's top surface,
and has a length, a pitch (degrees downhill) and a yaw (degrees to the right). The road's cross
line stays level, so pieces meet without a step as long as the yaw changes only where the piece
after the joint is (nearly) flat; a pad under each such joint, and a short wall on either side,
fill the wedges the turn leaves open.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from format_json import render  # noqa: E402

SCENE = os.path.join(os.path.dirname(__file__), "..", "assets", "scenes", "level01.json")

ROAD_WIDTH = 8.0
ROAD_THICKNESS = 1.0
WALL_WIDTH = 0.5
# Above the road's surface: high enough to hold the glass ball (radius 0.5) on the road.
WALL_HEIGHT = 0.7
# The run-out after the finish has higher walls, so the released coloured balls stay in it.
RUN_OUT_WALL_HEIGHT = 2.0

# The bends run gently downhill, so a ball that meets their walls slowly still rolls on; at
# this pitch a turn of 10 degrees leaves a step of under 3 cm at the road's outer edge.
BEND_PITCH = 2.0
MAX_TURN_PITCH = 2.0

# (name, length m, pitch degrees down, yaw degrees right, wall height above the road)
PIECES = [
    ("Road", 120.0, 10.0, 0.0, WALL_HEIGHT),
    ("Road 2", 80.0, 5.0, 0.0, WALL_HEIGHT),
    ("Bend Right", 25.0, BEND_PITCH, 10.0, WALL_HEIGHT),
    ("Bend Middle", 6.0, BEND_PITCH, 0.0, WALL_HEIGHT),
    ("Bend Left", 25.0, BEND_PITCH, -10.0, WALL_HEIGHT),
    ("Bend Exit", 5.0, BEND_PITCH, 0.0, WALL_HEIGHT),
    ("Road 3", 60.0, 6.0, 0.0, WALL_HEIGHT),
    ("Bend Left 2", 25.0, BEND_PITCH, -10.0, WALL_HEIGHT),
    ("Bend Middle 2", 6.0, BEND_PITCH, 0.0, WALL_HEIGHT),
    ("Bend Right 2", 25.0, BEND_PITCH, 10.0, WALL_HEIGHT),
    ("Bend Exit 2", 5.0, BEND_PITCH, 0.0, WALL_HEIGHT),
    ("Road 4", 80.0, 5.0, 0.0, WALL_HEIGHT),
    ("Finish Straight", 25.0, 2.0, 0.0, WALL_HEIGHT),
    ("Run-out", 30.0, 3.0, 0.0, RUN_OUT_WALL_HEIGHT),
]
# Openings in the walls, where the level tempts the player to the edge: (piece, side, from, to),
# in metres along the piece.
WALL_GAPS = [
    ("Road 2", "Right", 34.0, 46.0),
    ("Road 3", "Left", 20.0, 30.0),
    ("Road 4", "Right", 40.0, 50.0),
]
# The first piece's walls keep their old names, which tests and other groups refer to.
FIRST_WALLS = ("Left Wall", "Right Wall")
START_POINT = (0.0, 10.0, 0.0)
# Where, along the finish straight, the finish line lies.
FINISH_AT = 20.0

ROAD_COLOUR = [0.8, 0.78, 0.75, 1]
WALL_COLOUR = [0.35, 0.55, 0.85, 1]
RUN_OUT_COLOUR = [0.93, 0.88, 0.78, 1]
ROAD_SURFACE = {"staticFriction": 0.3, "dynamicFriction": 0.3, "bounciness": 0}
WALL_SURFACE = {"staticFriction": 0.2, "dynamicFriction": 0.2, "bounciness": 0.2}


def add(a, b, k=1.0):
    return [a[i] + k * b[i] for i in range(3)]


def axes(pitch, yaw):
    """The road's forward, up and right directions for Euler angles (pitch, yaw, 0): z, then x,
    then y, as the engine applies them."""
    p, y = math.radians(pitch), math.radians(yaw)
    forward = [math.sin(y) * math.cos(p), -math.sin(p), math.cos(y) * math.cos(p)]
    up = [math.sin(y) * math.sin(p), math.cos(p), math.cos(y) * math.sin(p)]
    right = [math.cos(y), 0.0, -math.sin(y)]
    return forward, up, right


def rounded(values):
    return [round(v, 3) + 0.0 for v in values]


def box(name, position, rotation, scale, colour, surface, layer="Ground"):
    return {
        "name": name,
        "position": rounded(position),
        "rotation": rounded(rotation),
        "scale": rounded(scale),
        "layer": layer,
        "components": [
            {
                "type": "MeshRenderer",
                "fields": {
                    "mesh": "Box",
                    "material": {
                        "shader": "Lit",
                        "properties": {"_Color": colour, "_Glossiness": 0.2},
                    },
                },
            },
            {"type": "BoxCollider", "fields": {"material": surface}},
        ],
    }


def joint(name, at, pitch, mid_yaw, half_turn, wall_height):
    """A pad at a turn's joint, sloped like the piece after it and turned halfway, and a short
    wall on either side: they cover the open wedges outside the turn."""
    _, up, right = axes(pitch, mid_yaw)
    rotation = [pitch, mid_yaw, 0.0]
    parts = [box(name + " Joint", add(at, up, -ROAD_THICKNESS / 2), rotation,
                 [ROAD_WIDTH + 2 * WALL_WIDTH, ROAD_THICKNESS, 3.0], ROAD_COLOUR, ROAD_SURFACE)]
    wall_centre = add(at, up, (wall_height - ROAD_THICKNESS / 2) / 2)
    reach = (ROAD_WIDTH + WALL_WIDTH) / 2 / math.cos(math.radians(half_turn))
    for side, sign in (("Left", -1), ("Right", 1)):
        parts.append(box(f"{name} Joint {side} Wall", add(wall_centre, right, sign * reach),
                         rotation, [WALL_WIDTH, wall_height + ROAD_THICKNESS / 2, 2.5],
                         WALL_COLOUR, WALL_SURFACE))
    return parts


def wall_spans(piece, side, length):
    """The stretches of one wall of a piece, in metres along it, around its openings."""
    spans, begin = [], 0.0
    for gap_piece, gap_side, gap_from, gap_to in WALL_GAPS:
        if (gap_piece, gap_side) == (piece, side):
            spans.append((begin, gap_from))
            begin = gap_to
    spans.append((begin, length))
    return spans


def lay_road():
    """The road pieces, their walls and turn pads; returns the objects and each piece's start
    point and angles."""
    objects, placed = [], []
    at = list(START_POINT)
    last_yaw = None
    for index, (name, length, pitch, yaw, wall_height) in enumerate(PIECES):
        forward, up, right = axes(pitch, yaw)
        rotation = [pitch, yaw, 0.0]
        if last_yaw is not None and yaw != last_yaw:
            assert pitch <= MAX_TURN_PITCH, f"{name}: a turn must lead onto a nearly flat piece"
            objects += joint(name, at, pitch, (yaw + last_yaw) / 2, abs(yaw - last_yaw) / 2,
                             wall_height)
        colour = RUN_OUT_COLOUR if name == "Run-out" else ROAD_COLOUR
        centre = add(add(at, forward, length / 2), up, -ROAD_THICKNESS / 2)
        objects.append(box(name, centre, rotation, [ROAD_WIDTH, ROAD_THICKNESS, length], colour,
                           ROAD_SURFACE))
        # The walls stand on the road's edges and reach half a road's thickness into it.
        wall_tall = wall_height + ROAD_THICKNESS / 2
        wall_centre = add(centre, up, wall_tall / 2)
        for side, sign in (("Left", -1), ("Right", 1)):
            wall_name = FIRST_WALLS[0 if sign < 0 else 1] if index == 0 else f"{name} {side} Wall"
            offset = sign * (ROAD_WIDTH + WALL_WIDTH) / 2
            for part, (begin, end) in enumerate(wall_spans(name, side, length)):
                along = (begin + end - length) / 2
                part_centre = add(add(wall_centre, right, offset), forward, along)
                part_name = wall_name if part == 0 else f"{wall_name} {part + 1}"
                objects.append(box(part_name, part_centre, rotation,
                                   [WALL_WIDTH, wall_tall, end - begin], WALL_COLOUR,
                                   WALL_SURFACE))
        placed.append((name, list(at), pitch, yaw, length))
        at = add(at, forward, length)
        last_yaw = yaw
    # The end of the run-out, where the gumball machine stands.
    placed.append(("End", at, PIECES[-1][2], PIECES[-1][3], 0.0))
    return objects, placed


def point_on(placed, piece, distance, height=0.0):
    name, at, pitch, yaw, _ = next(p for p in placed if p[0] == piece)
    forward, up, _ = axes(pitch, yaw)
    return add(add(at, forward, distance), up, height)


def track(placed, road):
    first_forward, first_up, _ = axes(PIECES[0][2], 0.0)
    back_wall_centre = add(add(START_POINT, first_forward, 0.35), first_up, 0.55)
    objects = list(road)
    # Across the top of the first piece, so a swipe back does not drop the ball off it.
    objects.insert(3, box("Back Wall", back_wall_centre, [PIECES[0][2], 0, 0],
                          [ROAD_WIDTH + 2 * WALL_WIDTH, 1.2, 0.5], WALL_COLOUR, WALL_SURFACE))
    # The jump in the middle of the first piece: slippery, on the "Ramp" layer, tipped up a
    # little more than the road so that the ball leaves it upwards.
    ramp = box("Ramp", point_on(placed, "Road", 62.13, -0.186), [10.3, 0, 0], [5, 0.4, 9],
               [0.95, 0.55, 0.2, 1],
               {"staticFriction": 0, "dynamicFriction": 0, "bounciness": 0}, layer="Ramp")
    objects.insert(4, ramp)
    return {"name": "Track", "children": objects}


# How far under the road the dead zones lie: deep enough for a water pool or a dip, close enough
# that a ball leaving the road is caught within about a second.
DEAD_ZONE_DEPTH = 6.5
DEAD_ZONE_WIDTH = 40.0
DEAD_ZONE_OVERHANG_END = 20.0
# The last catch: a slab under the whole level, its top this far under the road's lowest point,
# and the fall limit inside it.
FLOOR_BELOW_ROAD = 10.0
FALL_LIMIT_BELOW_ROAD = 17.0


def template(path, name, position, rotation, scale=None):
    placed = {"template": path, "name": name, "position": rounded(position),
              "rotation": rounded(rotation)}
    if scale:
        placed["scale"] = rounded(scale)
    return placed


def lowest_point(placed):
    """The height of the road's lowest point: its end, since every piece runs downhill."""
    return placed[-1][1][1]


def finish_and_falls(placed, finish):
    objects = [template("templates/level/finish_line.json", "Finish Line", finish,
                        [PIECES[-2][2], 0, 0])]
    end = placed[-1][1]
    objects.append(template("templates/level/gumball_machine.json", "Gumball Machine", end,
                            [0, 0, 0]))
    pieces = placed[:-1]
    for index, (name, at, pitch, yaw, length) in enumerate(pieces):
        forward, up, _ = axes(pitch, yaw)
        # Each reaches 3 m past both ends of its piece; the first reaches further back behind
        # the top wall, the last further on past the gumball machine.
        behind = DEAD_ZONE_OVERHANG_END if index == 0 else 3.0
        ahead = DEAD_ZONE_OVERHANG_END if index == len(pieces) - 1 else 3.0
        centre = add(add(at, forward, (length + ahead - behind) / 2), up, -DEAD_ZONE_DEPTH)
        objects.append(template("templates/level/dead_zone.json", f"Dead Zone {name}", centre,
                                [pitch, yaw, 0], [DEAD_ZONE_WIDTH, 2.0, length + behind + ahead]))
    first, last = placed[0][1], placed[-1][1]
    floor_top = lowest_point(placed) - FLOOR_BELOW_ROAD
    floor_centre = [0.0, floor_top - 5.0, (first[2] + last[2]) / 2]
    objects.append(template("templates/level/dead_zone.json", "Dead Zone Floor", floor_centre,
                            [0, 0, 0], [160.0, 10.0, last[2] - first[2] + 80.0]))
    return {"name": "Finish and Falls", "children": objects}


def main():
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    level = next(o for o in scene["objects"] if o["name"] == "Level")
    road, placed = lay_road()
    children = level["children"]
    by_name = {c.get("name"): c for c in children}

    start = point_on(placed, "Road", 10.0, 1.3)
    by_name["Start"]["position"] = rounded(start)
    finish = point_on(placed, "Finish Straight", FINISH_AT)
    by_name["Finish"]["position"] = rounded(finish)
    # The focus cameras look straight down the run-out, the way the released balls roll: the
    # first from just past the finish arch, under its banner, as the balls leave the broken
    # glass ball; the second over the run-out's end at the gumball machine.
    by_name["Focus 1"]["position"] = rounded(add(finish, [0, 4.0, 1.2]))
    by_name["Focus 1"]["rotation"] = [24, 0, 0]
    machine = placed[-1][1]
    by_name["Focus 2"]["position"] = rounded(add(machine, [0, 6.0, -15.0]))
    by_name["Focus 2"]["rotation"] = [8, 0, 0]
    index = children.index(by_name["Track"])
    children[index] = track(placed, road)
    group = finish_and_falls(placed, finish)
    if "Finish and Falls" in by_name:
        children[children.index(by_name["Finish and Falls"])] = group
    else:
        children.insert(index + 1, group)
    for ball in children:
        if ball.get("template") == "templates/ball/glass_ball.json":
            ball["position"] = rounded(start)
            ball["overrides"] = [{"path": "Ball", "type": "FreeFallChecker",
                                  "fields": {"yLimit": round(lowest_point(placed) -
                                                             FALL_LIMIT_BELOW_ROAD, 3)}}]

    with open(SCENE, "w", encoding="utf-8") as f:
        f.write(render(scene, 0) + "\n")
    for name, at, pitch, yaw, length in placed:
        print(f"{name:16} from {rounded(at)} pitch {pitch} yaw {yaw} length {length}")


if __name__ == "__main__":
    main()
