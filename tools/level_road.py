"""The road of a level, shared by the level tools: road pieces with their walls and the pads at
their turns, points along the road, and the dead zones under every piece and under the whole level.

Each piece of road starts where the one before it ends, at the middle of the road's top surface,
and has a length, a pitch (degrees downhill) and a yaw (degrees to the right). The road's cross
line stays level, so pieces meet without a step as long as the yaw changes only where the piece
after the joint is (nearly) flat; a pad under each such joint, and a short wall on either side,
fill the wedges the turn leaves open. An open piece has no road and no walls: a gap that the ball
jumps or crosses on platforms, with its dead zone under it like any other piece.
"""
import math
from dataclasses import dataclass, field

ROAD_WIDTH = 8.0
ROAD_THICKNESS = 1.0
WALL_WIDTH = 0.5
# Above the road's surface: high enough to hold the glass ball (radius 0.5) on the road at top speed.
WALL_HEIGHT = 1.2
# The run-out after the finish has higher walls, so the released coloured balls stay in it.
RUN_OUT_WALL_HEIGHT = 2.0

# The bends run gently downhill, so a ball that meets their walls slowly still rolls on; at
# this pitch a turn of 10 degrees leaves a step of under 3 cm at the road's outer edge.
BEND_PITCH = 2.0
MAX_TURN_PITCH = 2.0

ROAD_SURFACE = {"staticFriction": 0.3, "dynamicFriction": 0.3, "bounciness": 0}
WALL_SURFACE = {"staticFriction": 0.2, "dynamicFriction": 0.2, "bounciness": 0.2}

# How far under the road the dead zones lie: deep enough for a water pool or a dip, close enough
# that a ball leaving the road is caught within about a second.
DEAD_ZONE_DEPTH = 6.5
DEAD_ZONE_WIDTH = 40.0
DEAD_ZONE_OVERHANG_END = 20.0
# The last catch: a slab under the whole level, its top this far under the road's lowest point,
# and the fall limit inside it.
FLOOR_BELOW_ROAD = 10.0
FALL_LIMIT_BELOW_ROAD = 17.0


@dataclass
class Piece:
    name: str
    length: float
    pitch: float  # degrees downhill
    yaw: float  # degrees to the right
    wall_height: float = WALL_HEIGHT
    colour: list = None  # the road's colour; None: the palette's
    open: bool = False  # a gap: no road, no walls


@dataclass
class Palette:
    road: list
    wall: list


@dataclass
class Placed:
    """A piece as laid: where it starts, its angles and length."""
    name: str
    at: list
    pitch: float
    yaw: float
    length: float


@dataclass
class Road:
    pieces: list
    start: tuple
    palette: Palette
    # Openings in the walls: (piece, side, from, to), in metres along the piece.
    gaps: list = field(default_factory=list)
    # The names of the first piece's walls.
    first_walls: tuple = ("Left Wall", "Right Wall")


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


def template(path, name, position, rotation, scale=None):
    placed = {"template": path, "name": name, "position": rounded(position),
              "rotation": rounded(rotation)}
    if scale:
        placed["scale"] = rounded(scale)
    return placed


def joint(name, at, pitch, mid_yaw, half_turn, wall_height, palette):
    """A pad at a turn's joint, sloped like the piece after it and turned halfway, and a short
    wall on either side: they cover the open wedges outside the turn."""
    _, up, right = axes(pitch, mid_yaw)
    rotation = [pitch, mid_yaw, 0.0]
    parts = [box(name + " Joint", add(at, up, -ROAD_THICKNESS / 2), rotation,
                 [ROAD_WIDTH + 2 * WALL_WIDTH, ROAD_THICKNESS, 3.0], palette.road, ROAD_SURFACE)]
    wall_centre = add(at, up, (wall_height - ROAD_THICKNESS / 2) / 2)
    reach = (ROAD_WIDTH + WALL_WIDTH) / 2 / math.cos(math.radians(half_turn))
    for side, sign in (("Left", -1), ("Right", 1)):
        parts.append(box(f"{name} Joint {side} Wall", add(wall_centre, right, sign * reach),
                         rotation, [WALL_WIDTH, wall_height + ROAD_THICKNESS / 2, 2.5],
                         palette.wall, WALL_SURFACE))
    return parts


def wall_spans(road, piece, side, length):
    """The stretches of one wall of a piece, in metres along it, around its openings."""
    spans, begin = [], 0.0
    for gap_piece, gap_side, gap_from, gap_to in road.gaps:
        if (gap_piece, gap_side) == (piece, side):
            spans.append((begin, gap_from))
            begin = gap_to
    spans.append((begin, length))
    return spans


class TurnError(ValueError):
    """A turn onto a piece too steep for the pieces to meet without a step."""

    def __init__(self, index, piece):
        super().__init__(f"{piece.name}: a turn must lead onto a nearly flat piece "
                         f"(pitch {piece.pitch:g} is over {MAX_TURN_PITCH:g})")
        self.index = index


def lay_road(road):
    """The road pieces, their walls and turn pads; returns the objects and each piece as placed,
    followed by the road's end."""
    objects, placed = [], []
    at = list(road.start)
    last_yaw = None
    for index, piece in enumerate(road.pieces):
        name, length, pitch, yaw = piece.name, piece.length, piece.pitch, piece.yaw
        forward, up, right = axes(pitch, yaw)
        rotation = [pitch, yaw, 0.0]
        if last_yaw is not None and yaw != last_yaw:
            if pitch > MAX_TURN_PITCH:
                raise TurnError(index, piece)
            objects += joint(name, at, pitch, (yaw + last_yaw) / 2, abs(yaw - last_yaw) / 2,
                             piece.wall_height, road.palette)
        if not piece.open:
            centre = add(add(at, forward, length / 2), up, -ROAD_THICKNESS / 2)
            objects.append(box(name, centre, rotation, [ROAD_WIDTH, ROAD_THICKNESS, length],
                               piece.colour or road.palette.road, ROAD_SURFACE))
            # The walls stand on the road's edges and reach half a road's thickness into it.
            wall_tall = piece.wall_height + ROAD_THICKNESS / 2
            wall_centre = add(centre, up, wall_tall / 2)
            for side, sign in (("Left", -1), ("Right", 1)):
                wall_name = (road.first_walls[0 if sign < 0 else 1] if index == 0
                             else f"{name} {side} Wall")
                offset = sign * (ROAD_WIDTH + WALL_WIDTH) / 2
                for part, (begin, end) in enumerate(wall_spans(road, name, side, length)):
                    along = (begin + end - length) / 2
                    part_centre = add(add(wall_centre, right, offset), forward, along)
                    part_name = wall_name if part == 0 else f"{wall_name} {part + 1}"
                    objects.append(box(part_name, part_centre, rotation,
                                       [WALL_WIDTH, wall_tall, end - begin], road.palette.wall,
                                       WALL_SURFACE))
        placed.append(Placed(name, list(at), pitch, yaw, length))
        at = add(at, forward, length)
        last_yaw = yaw
    # The end of the last piece, where the gumball machine stands.
    last = road.pieces[-1]
    placed.append(Placed("End", at, last.pitch, last.yaw, 0.0))
    return objects, placed


def point_on(placed, piece, distance, height=0.0, across=0.0):
    """A point on a piece's road surface: `distance` metres along it, `height` above it and
    `across` metres to the right of its middle."""
    p = next(p for p in placed if p.name == piece)
    forward, up, right = axes(p.pitch, p.yaw)
    return add(add(add(p.at, forward, distance), up, height), right, across)


def lowest_point(placed):
    """The height of the road's lowest point: its end, since every piece runs downhill."""
    return placed[-1].at[1]


def fall_limit(placed):
    return round(lowest_point(placed) - FALL_LIMIT_BELOW_ROAD, 3)


def dead_zones(placed):
    """A dead zone under every piece: each reaches 3 m past both ends of its piece; the first
    reaches further back behind the top wall, the last further on past the gumball machine."""
    objects = []
    pieces = placed[:-1]
    for index, p in enumerate(pieces):
        forward, up, _ = axes(p.pitch, p.yaw)
        behind = DEAD_ZONE_OVERHANG_END if index == 0 else 3.0
        ahead = DEAD_ZONE_OVERHANG_END if index == len(pieces) - 1 else 3.0
        centre = add(add(p.at, forward, (p.length + ahead - behind) / 2), up, -DEAD_ZONE_DEPTH)
        objects.append(template("templates/level/dead_zone.json", f"Dead Zone {p.name}", centre,
                                [p.pitch, p.yaw, 0],
                                [DEAD_ZONE_WIDTH, 2.0, p.length + behind + ahead]))
    return objects


def dead_zone_floor(placed, centre_x, width):
    """The slab under the whole level, `width` metres across about `centre_x`, reaching 40 m
    before the road's first point and past its last along z."""
    along = [p.at[2] for p in placed]
    floor_top = lowest_point(placed) - FLOOR_BELOW_ROAD
    floor_centre = [centre_x, floor_top - 5.0, (min(along) + max(along)) / 2]
    return template("templates/level/dead_zone.json", "Dead Zone Floor", floor_centre, [0, 0, 0],
                    [width, 10.0, max(along) - min(along) + 80.0])


# The end section's cameras: one per stage of the balls' way (to each glass panel, then on into
# the gumball machine) follows the node that goes with the released coloured balls
# (ReleasedBallsTarget), close behind and above them; the last stands before the machine once it
# is done, its dome in the upper half of the screen, so that the win panel below leaves the
# filled machine in view.
FINISH_TARGET = "Finish Camera Target"
# Steep over the panels, so that the shards of a broken one do not stand between the camera and
# the balls; level on the way into the machine, so that the machine shows ahead.
FOLLOW_BALLS = {"pitch": 40, "distance": 5.0, "offset": [0, 0.2, 0]}
FOLLOW_INTO_MACHINE = {"pitch": 14, "distance": 4.0, "offset": [0, 1.4, 0]}
# Metres above the machine's foot and back along the run-out, and the pitch.
MACHINE_VIEW = {"up": 4.0, "back": 9.6, "pitch": 0}


def finish_cameras(panels, at, yaw, machine, machine_path):
    """The node the end section's cameras follow, a focus camera following it from `at` on for
    each of the `panels` glass panels and one for the way into the gumball machine, and a last
    focus camera facing the machine at `machine` (its foot)."""
    count = panels + 2
    target = {"name": FINISH_TARGET, "position": rounded(at), "components": [
        {"type": "ReleasedBallsTarget", "fields": {"machine": machine_path}}]}
    cameras = []
    for n in range(count - 1):
        framing = FOLLOW_INTO_MACHINE if n == panels else FOLLOW_BALLS
        cameras.append({"name": f"Focus {n + 1}", "position": rounded(at),
                        "rotation": [framing["pitch"], yaw, 0], "components": [
                            {"type": "VirtualCamera",
                             "fields": {"priority": 0, "follow": f"Level/{FINISH_TARGET}"}},
                            {"type": "FramingBody",
                             "fields": {"cameraDistance": framing["distance"],
                                        "trackedObjectOffset": framing["offset"]}}]})
    forward = axes(0, yaw)[0]
    view = add(add(machine, [0, MACHINE_VIEW["up"], 0]), forward, -MACHINE_VIEW["back"])
    cameras.append({"name": f"Focus {count}", "position": rounded(view),
                    "rotation": [MACHINE_VIEW["pitch"], yaw, 0],
                    "components": [{"type": "VirtualCamera", "fields": {"priority": 0}}]})
    return [target] + cameras
