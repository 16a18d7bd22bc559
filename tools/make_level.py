#!/usr/bin/env python3
"""Builds a level scene from its description: assets/levels/levelNN.json, a short file a designer
edits by hand, becomes assets/scenes/levelNN.json (and the level's sky picture,
assets/textures/sky/levelNN.png), built from the object templates of assets/templates/level.

    tools/make_level.py assets/levels/level02.json [more descriptions...]
    tools/make_level.py --all            every description in assets/levels
    tools/make_level.py --check [--all | files...]
                                         write nothing; list the scenes that differ from their
                                         descriptions and exit 1 if any does

A description holds:
  "look":     sky colours ("skyTop", "skyHorizon"), "road", "wall" and "runOut" colours, and the
              sun: {"color", "intensity", "ambient", "pitch", "yaw"} (the way its light travels).
  "start":    where the road begins, [x, y, z].
  "road":     the pieces, in order: {"name", "length", "pitch", "yaw", "wallHeight", "open",
              "gaps": {"Left"|"Right": [[from, to], ...]}}. The finish straight and the run-out
              are added after the last piece.
  "elements": things placed along the road, each {"on": piece, "at": metres along it, "x":
              metres right of the middle} and one kind key: "gates" (two or three of "+N" and
              "-N" with N up to 400, "xN" and "1/N" with N up to 10), "coins" (how many,
              "spacing"), "pickup" (balls), "crate", "spikes", "sweeper" (each may set "damage";
              spikes a "width"), "sideWalls" (length), "ramp" (a kicker: lift in degrees,
              "length", "width"), "slide" (a slippery strip on the "Ramp" layer that brings the
              ramp framing: length, "width"), "pool" ("width"), "fan" (power, "facing": degrees
              turned from the road's way), "platform" ([width, length], "height"), "chains" (how
              many), "spawner" ({"template", "every", "range", "max": copies out at once},
              "height").
  "finish":   {"panels": [requiredBalls, ...]}: one to three glass panels in the run-out.
  "notes":    free text for the designer (the best path's count and the like).
  "made":     {"seed", "difficulty"}: what tools/level_maker.py made the level from.

A bad description stops the tool with one line naming the file and the place in it.
"""
import json
import math
import os
import re
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(__file__))
from format_json import render  # noqa: E402
from level_road import (BEND_PITCH, ROAD_WIDTH, RUN_OUT_WALL_HEIGHT, WALL_HEIGHT,  # noqa: E402
                        WALL_SURFACE, WALL_WIDTH, Palette, Piece, Road, TurnError, add, axes,
                        box, dead_zone_floor, dead_zones, fall_limit, finish_cameras, lay_road,
                        point_on, rounded, template)

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
ASSETS = os.path.join(ROOT, "assets")
LEVELS = os.path.join(ASSETS, "levels")

FINISH_STRAIGHT = 25.0
FINISH_AT = 20.0
# The run-out: the first glass panel this far along it, each further one this much after the one
# before, and the gumball machine this far after the last.
FIRST_PANEL_AT = 14.0
PANEL_SPACING = 13.0
MACHINE_AFTER_PANEL = 9.0
SKY_RADIUS = 420.0
SLIPPERY = {"staticFriction": 0, "dynamicFriction": 0, "bounciness": 0}
SKY_PICTURE_HEIGHT = 64

GATE_LABELS = {"+": "ADD", "-": "SUB", "x": "MULTIPLY", "1/": "DIVIDE"}
GATE_LABEL = re.compile(r"^(\+|-|x|1/)(\d+(\.\d+)?)$")
# The factors a level may use: a count within what the glass ball holds, a product or a share no
# greater than ten. Beyond them a gate only floods the glass ball or empties it.
GATE_FACTORS = {"+": (1, 400), "-": (1, 400), "x": (1, 10), "1/": (1, 10)}
# Across the road, the middles of the two gates of a group of two (a group of three is the
# template gate_group.json).
GATES_OF_TWO = {"Left": -2.0, "Right": 2.0}
# The glass ball is 1 m across: the triggers of a group must be at least that far apart, so that
# a ball running down the road meets one of them or none.
GLASS_BALL_WIDTH = 1.0
OBSTACLES = {"crate": ("templates/level/crate.json", 0.5),
             "spikes": ("templates/level/spike_strip.json", 0.05),
             "sweeper": ("templates/level/sweeper.json", 0.5)}
# Each kind of element, with the keys it takes beside "on", "at" and "x".
KINDS = {"gates": (), "coins": ("spacing",), "pickup": (), "crate": ("damage",),
         "spikes": ("damage", "width"), "sweeper": ("damage",), "sideWalls": (),
         "ramp": ("length", "width"), "slide": ("width",), "pool": ("width",), "fan": ("facing",),
         "platform": ("height",), "chains": (), "spawner": ("height",)}


class DescriptionError(Exception):
    pass


def is_number(value):
    """A JSON number the game can read: not true or false, and finite as a float (json reads NaN,
    Infinity and 1e400 into floats Python keeps, and a long run of digits into an int no float
    holds)."""
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        return False
    try:
        return math.isfinite(value)
    except OverflowError:
        return False


def shown(value):
    """A value as the description wrote it, cut short if long."""
    text = json.dumps(value)
    return text if len(text) <= 40 else text[:37] + "..."


class Reader:
    """Reads values out of a description, naming the file and the place of any fault."""

    def __init__(self, path):
        self.path = os.path.relpath(path, ROOT)

    def fail(self, where, message):
        raise DescriptionError(f"{self.path}: {where}: {message}")

    def number(self, obj, key, where, default=None, low=None, high=None):
        value = obj.get(key, default)
        place = f"{where}.{key}"
        if value is None:
            self.fail(place, "missing")
        if not is_number(value):
            kind = "a finite number" if isinstance(value, (int, float)) else "a number"
            self.fail(place, f"expected {kind}, got {shown(value)}")
        if low is not None and value < low or high is not None and value > high:
            self.fail(place, f"{value:g} is outside {low:g} to {high:g}")
        return float(value)

    def colour(self, obj, key, where):
        value = obj.get(key)
        place = f"{where}.{key}"
        if (not isinstance(value, list) or len(value) not in (3, 4)
                or not all(is_number(v) and 0 <= v <= 1 for v in value)):
            self.fail(place, "expected a colour [r, g, b] with parts from 0 to 1")
        return [float(v) for v in value[:3]] + [1.0]

    def vector(self, obj, key, where):
        value = obj.get(key)
        if not isinstance(value, list) or len(value) != 3 or not all(map(is_number, value)):
            self.fail(f"{where}.{key}", "expected [x, y, z] of finite numbers")
        return tuple(float(v) for v in value)

    def flag(self, obj, key, where):
        value = obj.get(key, False)
        if not isinstance(value, bool):
            self.fail(f"{where}.{key}", f"expected true or false, got {shown(value)}")
        return value

    def known_keys(self, obj, keys, where):
        for key in obj:
            if key not in keys:
                self.fail(f"{where}.{key}", "unknown key")


def gate_operation(reader, label, where):
    match = GATE_LABEL.match(label) if isinstance(label, str) else None
    # A run of digits too long for a float reads as infinity.
    if not match or not math.isfinite(float(match.group(2))):
        reader.fail(where, f"expected a gate like \"+5\", \"-3\", \"x2\" or \"1/2\", "
                           f"got {shown(label)}")
    factor = float(match.group(2))
    low, high = GATE_FACTORS[match.group(1)]
    if not low <= factor <= high:
        reader.fail(where, f"{label}: a gate's factor must be from {low} to {high}")
    return GATE_LABELS[match.group(1)], int(factor) if factor.is_integer() else factor


def level_template(name):
    with open(os.path.join(ASSETS, "templates", "level", name), encoding="utf-8") as f:
        return json.load(f)["object"]


def gates_of_three():
    """The middles across the road of the gates of gate_group.json: {"Left": x, ...}."""
    return {c["name"].removesuffix(" Gate"): c["position"][0]
            for c in level_template("gate_group.json")["children"] if c["name"].endswith(" Gate")}


def check_gate_layout(reader, middles, where):
    """Refuses a group whose triggers a glass ball running down the road could touch two of. (A
    ball crossing the row on a slant can still touch two: the first gate it takes retires the
    others at once.)"""
    gate = level_template("gate.json")
    box = next(c for c in gate["components"] if c["type"] == "BoxCollider")["fields"]
    width = box["size"][0]
    row = sorted(middles.items(), key=lambda item: item[1])
    for (left, a), (right, b) in zip(row, row[1:]):
        gap = (b - a) - width
        if gap < GLASS_BALL_WIDTH:
            reader.fail(where, f"the triggers of the {left} and {right} gates are {gap:g} m "
                               f"apart: a {GLASS_BALL_WIDTH:g} m glass ball could touch both")


class Level:
    def __init__(self, path):
        self.reader = Reader(path)
        self.name = os.path.splitext(os.path.basename(path))[0]
        try:
            with open(path, encoding="utf-8") as f:
                self.description = json.load(f)
        except OSError as error:
            self.reader.fail("(file)", f"cannot be read: {error.strerror}")
        except UnicodeDecodeError as error:
            self.reader.fail(f"byte {error.start}", "not UTF-8 text")
        except json.JSONDecodeError as error:
            self.reader.fail(f"line {error.lineno}", error.msg)
        except RecursionError:
            self.reader.fail("(top)", "nested too deeply")
        if not isinstance(self.description, dict):
            self.reader.fail("(top)", "expected an object")
        self.reader.known_keys(self.description,
                               ("notes", "made", "look", "start", "road", "elements", "finish"),
                               "(top)")
        self.counts = {}

    def numbered(self, kind):
        self.counts[kind] = self.counts.get(kind, 0) + 1
        return f"{kind} {self.counts[kind]}"

    # The road ----------------------------------------------------------------------------------

    def read_road(self):
        r, d = self.reader, self.description
        look = d.get("look")
        if not isinstance(look, dict):
            r.fail("look", "missing")
        r.known_keys(look, ("skyTop", "skyHorizon", "road", "wall", "runOut", "ramp", "light"),
                     "look")
        self.look = look
        self.palette = Palette(r.colour(look, "road", "look"), r.colour(look, "wall", "look"))
        self.run_out_colour = r.colour(look, "runOut", "look")
        pieces_in = d.get("road")
        if not isinstance(pieces_in, list) or not pieces_in:
            r.fail("road", "expected a list of road pieces")
        pieces, gaps, names = [], [], set()
        for index, p in enumerate(pieces_in):
            where = f"road[{index}]"
            if not isinstance(p, dict):
                r.fail(where, "expected an object")
            r.known_keys(p, ("name", "length", "pitch", "yaw", "wallHeight", "open", "gaps"), where)
            name = p.get("name")
            if not isinstance(name, str) or not name:
                r.fail(f"{where}.name", "missing")
            if name in names or name in ("Finish Straight", "Run-out", "End"):
                r.fail(f"{where}.name", f"\"{name}\" is already a piece of this road")
            names.add(name)
            length = r.number(p, "length", where, low=1, high=400)
            piece = Piece(name, length, r.number(p, "pitch", where, 0.0, 0, 30),
                          r.number(p, "yaw", where, 0.0, -60, 60),
                          r.number(p, "wallHeight", where, WALL_HEIGHT, 0.3, 4),
                          open=r.flag(p, "open", where))
            pieces.append(piece)
            gaps_in = p.get("gaps", {})
            if not isinstance(gaps_in, dict):
                r.fail(f"{where}.gaps", "expected {\"Left\"|\"Right\": [[from, to], ...]}")
            for side, spans in gaps_in.items():
                if side not in ("Left", "Right") or not isinstance(spans, list):
                    r.fail(f"{where}.gaps.{side}", "expected \"Left\" or \"Right\": [[from, to]]")
                last = 0.0
                for n, span in enumerate(spans):
                    ok = isinstance(span, list) and len(span) == 2 and all(map(is_number, span))
                    if not ok or not last <= span[0] < span[1] <= length:
                        r.fail(f"{where}.gaps.{side}[{n}]",
                               f"expected [from, to] in order within the piece's {length:g} m")
                    gaps.append((name, side, float(span[0]), float(span[1])))
                    last = span[1]
        finish = d.get("finish")
        if not isinstance(finish, dict):
            r.fail("finish", "missing")
        panels = finish.get("panels")
        if not isinstance(panels, list) or not 1 <= len(panels) <= 3:
            r.fail("finish.panels", "expected one to three panels' requiredBalls")
        for n, value in enumerate(panels):
            if isinstance(value, bool) or not isinstance(value, int) or value < 2:
                r.fail(f"finish.panels[{n}]", "requiredBalls must be a whole number of 2 or more")
        self.panels = panels
        last_yaw = pieces[-1].yaw
        run_out = FIRST_PANEL_AT + PANEL_SPACING * (len(panels) - 1) + MACHINE_AFTER_PANEL
        pieces.append(Piece("Finish Straight", FINISH_STRAIGHT, BEND_PITCH, last_yaw))
        pieces.append(Piece("Run-out", run_out, 3.0, last_yaw, RUN_OUT_WALL_HEIGHT,
                            self.run_out_colour))
        self.pieces = pieces
        self.start = r.vector(d, "start", "(top)") if "start" in d else (0.0, 10.0, 0.0)
        road = Road(pieces, self.start, self.palette, gaps)
        try:
            self.road_objects, self.placed = lay_road(road)
        except TurnError as error:
            r.fail(f"road[{error.index}].pitch", str(error))

    # Elements along the road -------------------------------------------------------------------

    def where_on(self, e, where):
        r = self.reader
        piece = e.get("on")
        match = next((p for p in self.pieces if p.name == piece), None)
        if match is None:
            r.fail(f"{where}.on", f"no road piece named {shown(piece)}")
        at = r.number(e, "at", where, low=0, high=match.length)
        half = ROAD_WIDTH / 2
        x = r.number(e, "x", where, 0.0, -half, half)
        return match, at, x

    def place(self, e, where, height=0.0):
        piece, at, x = self.where_on(e, where)
        return point_on(self.placed, piece.name, at, height, x), [piece.pitch, piece.yaw, 0]

    def read_elements(self):
        r = self.reader
        self.groups = {"Gates and Pickups": [], "Obstacles": [], "Glass, Water and Fans": [],
                       "Ramps": []}
        elements = self.description.get("elements", [])
        if not isinstance(elements, list):
            r.fail("elements", "expected a list")
        for index, e in enumerate(elements):
            where = f"elements[{index}]"
            if not isinstance(e, dict):
                r.fail(where, "expected an object")
            kinds = [k for k in KINDS if k in e]
            if len(kinds) != 1:
                r.fail(where, "expected exactly one of " + ", ".join(KINDS))
            r.known_keys(e, (kinds[0], "on", "at", "x") + KINDS[kinds[0]], where)
            getattr(self, "element_" + kinds[0].lower())(e, where)

    def element_gates(self, e, where):
        r = self.reader
        labels = e["gates"]
        if not isinstance(labels, list) or len(labels) not in (2, 3):
            r.fail(f"{where}.gates", "expected two or three gates")
        gates = [gate_operation(r, label, f"{where}.gates[{n}]") for n, label in enumerate(labels)]
        middles = gates_of_three() if len(gates) == 3 else GATES_OF_TWO
        check_gate_layout(r, middles, f"{where}.gates")
        position, rotation = self.place(e, where)
        name = self.numbered("Gate Group")
        if len(gates) == 3:
            group = template("templates/level/gate_group.json", name, position, rotation)
            group["overrides"] = [
                {"path": f"{side} Gate", "type": "Gate",
                 "fields": {"gateOperation": op, "operationFactor": factor}}
                for side, (op, factor) in zip(middles, gates)]
        else:
            # Two gates apart, one on either half of the road: the ball takes one of them, or neither
            # down the lane between them.
            path = f"Level/Gates and Pickups/{name}"
            children = []
            for (side, across), (op, factor) in zip(middles.items(), gates):
                gate = template("templates/level/gate.json", f"{side} Gate", [across, 0, 0],
                                [0, 0, 0])
                gate["overrides"] = [{"path": "", "type": "Gate",
                                      "fields": {"gateOperation": op, "operationFactor": factor}}]
                children.append(gate)
            children.append({
                "name": "Checker", "position": [0, 1.5, 2.2],
                "components": [
                    {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [8.6, 3, 0.4]}},
                    {"type": "GateIgnoreChecker",
                     "fields": {"gates": [f"{path}/Left Gate", f"{path}/Right Gate"]}}]})
            group = {"name": name, "position": rounded(position), "rotation": rounded(rotation),
                     "children": children}
        self.groups["Gates and Pickups"].append(group)

    def element_coins(self, e, where):
        r = self.reader
        count = int(r.number(e, "coins", where, low=1, high=30))
        spacing = r.number(e, "spacing", where, 1.5, 0.5, 10)
        piece, at, x = self.where_on(e, where)
        for n in range(count):
            along = at + n * spacing
            if along > piece.length:
                r.fail(f"{where}.coins", f"the line of coins runs off the end of {piece.name}")
            position = point_on(self.placed, piece.name, along, 0.0, x)
            self.groups["Gates and Pickups"].append(
                template("templates/level/coin.json", self.numbered("Coin"), position,
                         [piece.pitch, piece.yaw, 0]))

    def element_pickup(self, e, where):
        amount = int(self.reader.number(e, "pickup", where, low=1, high=50))
        position, rotation = self.place(e, where)
        pickup = template("templates/level/ball_pickup.json", self.numbered("Ball Pickup"),
                          position, rotation)
        pickup["overrides"] = [{"path": "", "type": "Ball", "fields": {"amount": amount}}]
        self.groups["Gates and Pickups"].append(pickup)

    def obstacle(self, kind, e, where):
        path, height = OBSTACLES[kind]
        position, rotation = self.place(e, where, height)
        scale = None
        if kind == "spikes" and "width" in e:
            # Narrower than the road, so that a careful line passes beside it.
            scale = [self.reader.number(e, "width", where, low=1, high=7.6), 0.1, 0.6]
        placed = template(path, self.numbered(kind.capitalize() if kind != "spikes"
                                              else "Spike Strip"), position, rotation, scale)
        if "damage" in e:
            damage = self.reader.number(e, "damage", where, low=0, high=4)
            placed["overrides"] = [{"path": "Blade" if kind == "sweeper" else "",
                                    "type": "Obstacle", "fields": {"damage": damage}}]
        self.groups["Obstacles"].append(placed)

    def element_crate(self, e, where):
        self.obstacle("crate", e, where)

    def element_spikes(self, e, where):
        self.obstacle("spikes", e, where)

    def element_sweeper(self, e, where):
        self.obstacle("sweeper", e, where)

    def element_sidewalls(self, e, where):
        piece, at, _ = self.where_on(e, where)
        length = self.reader.number(e, "sideWalls", where, low=1, high=piece.length - at)
        across = ROAD_WIDTH / 2 - 0.075
        name = self.numbered("Side Walls")
        for side, sign in (("Left", -1), ("Right", 1)):
            position = point_on(self.placed, piece.name, at + length / 2, 0.6, sign * across)
            self.groups["Obstacles"].append(
                template("templates/level/side_wall.json", f"{name} {side}", position,
                         [piece.pitch, piece.yaw, 0], [0.15, 1.2, length]))

    def element_ramp(self, e, where):
        r = self.reader
        lift = r.number(e, "ramp", where, low=0, high=25)
        length = r.number(e, "length", where, 6.0, 2, 20)
        width = r.number(e, "width", where, 5.0, 1, ROAD_WIDTH)
        piece, at, x = self.where_on(e, where)
        # A kicker: its top surface starts at the road and rises by `lift` degrees over its
        # length. It is slippery solid ground, so that the ball leaves it upwards; over the
        # "Ramp" layer the ball would only be pressed down.
        rise = math.tan(math.radians(lift))
        centre = point_on(self.placed, piece.name, at + length / 2, length / 2 * rise - 0.2, x)
        self.groups["Ramps"].append(
            box(self.numbered("Ramp"), centre, [piece.pitch - lift, piece.yaw, 0],
                [width, 0.4, length / math.cos(math.radians(lift))], self.colour("ramp"),
                SLIPPERY))

    def element_slide(self, e, where):
        length = self.reader.number(e, "slide", where, low=2, high=40)
        width = self.reader.number(e, "width", where, ROAD_WIDTH - 0.2, 1, ROAD_WIDTH)
        piece, at, x = self.where_on(e, where)
        if at + length > piece.length:
            self.reader.fail(f"{where}.slide", f"the slide runs off the end of {piece.name}")
        # A slippery strip on the road, on the "Ramp" layer: the camera takes the ramp framing
        # and the ball is pressed down onto the road while it rides the strip.
        centre = point_on(self.placed, piece.name, at + length / 2, -0.18, x)
        self.groups["Ramps"].append(
            box(self.numbered("Slide"), centre, [piece.pitch, piece.yaw, 0], [width, 0.4, length],
                self.colour("ramp"), SLIPPERY, layer="Ramp"))

    def colour(self, key):
        defaults = {"ramp": [0.95, 0.55, 0.2, 1]}
        value = self.look.get(key)
        return self.reader.colour(self.look, key, "look") if value is not None else defaults[key]

    def element_pool(self, e, where):
        position, rotation = self.place(e, where)
        scale = None
        if "width" in e:
            width = self.reader.number(e, "width", where, low=1, high=ROAD_WIDTH)
            scale = [width / 3.0, 1, 1]
        self.groups["Glass, Water and Fans"].append(
            template("templates/level/pool.json", self.numbered("Pool"), position, rotation,
                     scale))

    def element_fan(self, e, where):
        r = self.reader
        power = r.number(e, "fan", where, low=0.01, high=1)
        facing = r.number(e, "facing", where, 0.0, -180, 180)
        position, rotation = self.place(e, where)
        if facing:
            # Turned across the road: upright, since the road's cross line is level.
            rotation = [0, rotation[1] + facing, 0]
        fan = template("templates/level/fan.json", self.numbered("Fan"), position, rotation)
        fan["overrides"] = [{"path": "", "type": "Fan", "fields": {"fanPower": power}}]
        self.groups["Glass, Water and Fans"].append(fan)

    def element_platform(self, e, where):
        r = self.reader
        size = e["platform"]
        if (not isinstance(size, list) or len(size) != 2
                or not all(is_number(v) and 0.5 <= v <= 60 for v in size)):
            r.fail(f"{where}.platform", "expected [width, length] in metres")
        height = r.number(e, "height", where, 0.0, -5, 10)
        piece, at, x = self.where_on(e, where)
        # Its top at the road's surface (or `height` above it), its middle `at` along the piece.
        position = point_on(self.placed, piece.name, at, height - 0.02, x)
        self.groups["Glass, Water and Fans"].append(
            template("templates/level/platform.json", self.numbered("Platform"), position,
                     [piece.pitch, piece.yaw, 0], [size[0], 0.04, size[1]]))

    def element_chains(self, e, where):
        count = int(self.reader.number(e, "chains", where, low=1, high=5))
        position, rotation = self.place(e, where)
        steel = "materials/level/steel.json"

        def bar(name, at, scale):
            return {"name": name, "position": at, "scale": scale,
                    "components": [{"type": "MeshRenderer",
                                    "fields": {"mesh": "Box", "material": steel}}]}

        self.groups["Glass, Water and Fans"].append({
            "name": self.numbered("Gantry"), "position": rounded(position),
            "rotation": rounded(rotation),
            "children": [bar("Beam", [0, 2.3, 0], [9.0, 0.2, 0.25]),
                         bar("Left Post", [-4.25, 1.15, 0], [0.2, 2.3, 0.2]),
                         bar("Right Post", [4.25, 1.15, 0], [0.2, 2.3, 0.2])]})
        spacing = 2.4
        for n in range(count):
            across = (n - (count - 1) / 2) * spacing
            self.groups["Glass, Water and Fans"].append(
                template("templates/level/chain.json", self.numbered("Chain"),
                         add(position, axes(rotation[0], rotation[1])[2], across), rotation))

    def element_spawner(self, e, where):
        r = self.reader
        spawner = e["spawner"]
        if not isinstance(spawner, dict):
            r.fail(f"{where}.spawner", "expected {\"template\", \"every\", \"range\", \"max\"}")
        r.known_keys(spawner, ("template", "every", "range", "max"), f"{where}.spawner")
        what = spawner.get("template")
        # A path under assets/, as the game reads it: nothing outside can be named.
        inside = (isinstance(what, str) and not os.path.isabs(what)
                  and os.path.normpath(os.path.join(ASSETS, what)).startswith(ASSETS + os.sep))
        if not inside or not os.path.isfile(os.path.join(ASSETS, what)):
            r.fail(f"{where}.spawner.template", f"no template {shown(what)} in assets")
        every = r.number(spawner, "every", f"{where}.spawner", 4.0, 0.5, 60)
        spread = r.number(spawner, "range", f"{where}.spawner", 0.5, 0, 4)
        most = r.number(spawner, "max", f"{where}.spawner", 10, 1, 50)
        if not most.is_integer():
            r.fail(f"{where}.spawner.max", f"{most:g} copies: expected a whole number")
        height = r.number(e, "height", where, 3.0, 0, 20)
        position, rotation = self.place(e, where, height)
        name = self.numbered("Spawner")
        prototype = template(what, "Prototype", [0, 0, 0], [0, 0, 0])
        prototype["active"] = False
        # A copy below the level's fall limit has left the track: the spawner takes it back.
        self.groups["Obstacles"].append({
            "name": name, "position": rounded(position), "rotation": rounded(rotation),
            "components": [{"type": "Spawner", "fields": {
                "spawnTemplate": f"Level/Obstacles/{name}/Prototype", "randomRange": spread,
                "timeToSpawn": every, "maxCopies": int(most),
                "yLimit": fall_limit(self.placed)}}],
            "children": [prototype]})

    # The scene ---------------------------------------------------------------------------------

    def end_section(self):
        """The finish line, the glass panels and the gumball machine; the end's cameras."""
        finish_piece = self.pieces[-2]
        yaw = finish_piece.yaw
        finish = point_on(self.placed, "Finish Straight", FINISH_AT)
        objects = [template("templates/level/finish_line.json", "Finish Line", finish,
                            [finish_piece.pitch, yaw, 0])]
        machine = self.placed[-1].at
        objects.append(template("templates/level/gumball_machine.json", "Gumball Machine",
                                machine, [0, yaw, 0]))
        panels = []
        for n, required in enumerate(self.panels):
            along = FIRST_PANEL_AT + PANEL_SPACING * n
            at = point_on(self.placed, "Run-out", along)
            name = "Breakable Glass" if len(self.panels) == 1 else f"Breakable Glass {n + 1}"
            panel = template("templates/level/breakable_glass.json", name, at, [3.0, yaw, 0])
            panel["overrides"] = [{"path": "Counter", "type": "BreakableGlass",
                                   "fields": {"requiredBalls": required}}]
            panels.append(panel)
        cameras = finish_cameras(len(self.panels), finish, yaw, machine,
                                 "Level/Finish and Falls/Gumball Machine")
        return objects, panels, cameras, finish

    def look_objects(self):
        r, look = self.reader, self.look
        light = look.get("light")
        if not isinstance(light, dict):
            r.fail("look.light", "missing")
        r.known_keys(light, ("color", "intensity", "ambient", "pitch", "yaw"), "look.light")
        sun = {"name": "Sun", "rotation": [r.number(light, "pitch", "look.light", 50, 5, 90),
                                           r.number(light, "yaw", "look.light", 30, -180, 180), 0],
               "components": [{"type": "Light", "fields": {
                   "color": r.colour(light, "color", "look.light"),
                   "intensity": r.number(light, "intensity", "look.light", 1.1, 0.2, 3),
                   "ambientColor": r.colour(light, "ambient", "look.light"),
                   "shadowDistance": 40}}]}
        sky = {"name": "Sky", "components": [
            {"type": "HardFollow", "fields": {"target": "Level/Glass Ball/Ball",
                                              "m_dontFollowRot": True}}],
               "children": [{
                   # Seen from inside: turned inside out, so that its inner faces are its front.
                   "name": "Dome", "scale": [-SKY_RADIUS, SKY_RADIUS, SKY_RADIUS],
                   "components": [{"type": "MeshRenderer", "fields": {
                       "mesh": "Sphere", "castShadows": False,
                       "material": {"shader": "Unlit", "properties": {
                           "_MainTex": f"textures/sky/{self.name}.png"}}}}]}]}
        return {"name": "Look", "children": [sun, sky]}

    def sky_picture(self):
        """A column of pixels from the bottom of the sky to its top: the horizon colour up to the
        horizon, then a blend to the top colour."""
        r = self.reader
        top = r.colour(self.look, "skyTop", "look")
        horizon = r.colour(self.look, "skyHorizon", "look")
        rows = []
        for y in range(SKY_PICTURE_HEIGHT):
            # Row 0 is the picture's top, the sky's zenith.
            up = 1.0 - (y + 0.5) / SKY_PICTURE_HEIGHT
            t = max(0.0, (up - 0.5) / 0.5) ** 0.6
            rows.append(bytes(round(255 * (horizon[i] + (top[i] - horizon[i]) * t))
                              for i in range(3)))
        return png(1, rows)

    def scene(self):
        self.read_road()
        self.read_elements()
        first = self.pieces[0]
        start = point_on(self.placed, first.name, 10.0, 1.3)
        forward, up, _ = axes(first.pitch, first.yaw)
        objects, panels, cameras, finish = self.end_section()
        track = list(self.road_objects)
        # Across the top of the first piece, so a swipe back does not drop the ball off it.
        track.insert(3, box("Back Wall", add(add(self.start, forward, 0.35), up, 0.55),
                            [first.pitch, first.yaw, 0], [ROAD_WIDTH + 2 * WALL_WIDTH, 1.2, 0.5],
                            self.palette.wall, WALL_SURFACE))
        xs = [p.at[0] for p in self.placed]
        falls = objects + dead_zones(self.placed) + [
            dead_zone_floor(self.placed, round((min(xs) + max(xs)) / 2, 3),
                            round(max(xs) - min(xs) + 160.0, 3))]
        children = [
            {"name": "Start", "position": rounded(start), "rotation": [0, first.yaw, 0]},
            {"name": "Finish", "position": rounded(finish)},
        ]
        children += cameras
        focus = [c["name"] for c in cameras if c["name"].startswith("Focus")]
        children += [
            {"name": "Track", "children": track + self.groups["Ramps"]},
            {"name": "Finish and Falls", "children": falls},
            {"name": "Gates and Pickups", "children": self.groups["Gates and Pickups"]},
            {"template": "templates/ball/glass_ball.json", "position": rounded(start),
             "overrides": [{"path": "Ball", "type": "FreeFallChecker",
                            "fields": {"yLimit": fall_limit(self.placed)}}]},
            {"name": "Glass, Water and Fans",
             "children": self.groups["Glass, Water and Fans"] + panels},
            {"name": "Camera Target", "components": [
                {"type": "HardFollow", "fields": {"target": "Level/Glass Ball/Ball",
                                                  "offsetY": 0}}]},
            {"name": "Obstacles", "children": self.groups["Obstacles"]},
            self.look_objects(),
        ]
        level = {
            "name": "Level",
            "components": [
                {"type": "Level", "fields": {
                    "cameraFocus": [f"Level/{name}" for name in focus],
                    "trBallStartingPos": "Level/Start", "trFinishLine": "Level/Finish"}},
                {"type": "LevelCameraTargets",
                 "fields": {"trTarget": "Level/Camera Target", "m_lookAtTarget": False}}],
            "children": children,
        }
        return {"objects": [level]}


def png(width, rows):
    """An 8-bit RGB picture from its rows of bytes, top row first."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(rows), 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def descriptions():
    """Every level description in assets/levels, in name order."""
    return sorted(os.path.join(LEVELS, f) for f in os.listdir(LEVELS) if f.endswith(".json"))


def write(target, data):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "wb") as f:
        f.write(data)


def outputs(path):
    """The files a description makes: {path: bytes}."""
    level = Level(path)
    scene = (render(level.scene(), 0) + "\n").encode("utf-8")
    return {os.path.join(ASSETS, "scenes", level.name + ".json"): scene,
            os.path.join(ASSETS, "textures", "sky", level.name + ".png"): level.sky_picture()}


def main(argv):
    check = "--check" in argv
    paths = [a for a in argv if not a.startswith("--")]
    if "--all" in argv:
        paths += descriptions()
    if not paths:
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    differ = []
    try:
        for path in paths:
            for target, data in outputs(path).items():
                current = None
                if os.path.exists(target):
                    with open(target, "rb") as f:
                        current = f.read()
                if current == data:
                    continue
                if check:
                    differ.append(os.path.relpath(target, ROOT))
                else:
                    write(target, data)
                    print(f"wrote {os.path.relpath(target, ROOT)}")
    except DescriptionError as error:
        print(error, file=sys.stderr)
        return 1
    except OSError as error:
        print(f"{os.path.relpath(error.filename, ROOT)}: cannot be written: {error.strerror}",
              file=sys.stderr)
        return 1
    for target in differ:
        print(f"{target} differs from its description: run tools/make_level.py", file=sys.stderr)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
