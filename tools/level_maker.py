#!/usr/bin/env python3
"""Makes a level description from a seed and a difficulty: the road, the elements along it, the
gate groups and the panels' counts, and a palette of its own. The same seed and difficulty always
give the same bytes. The description is what tools/make_level.py expands into a scene, and it
records the seed and difficulty it was made from ("made"), so that it can be made again.

    tools/level_maker.py --seed S --difficulty D [--out FILE]
                               one description from seed S at difficulty D (0 easy to 1 hard),
                               to FILE or stdout; a seed whose level breaks a rule below is
                               refused with the reason, and the next seed is tried
    tools/level_maker.py --check [FILES...]
                               each made description in assets/levels (or FILES) is exactly
                               what its seed and difficulty make; exit 1 if one is not

The rules it keeps (from the level guide):
- Something to react to every few seconds: the elements stand one slot apart, a slot being
  `spacing` metres of road, shorter as the difficulty rises; bends, jumps and bridges between the
  straights count as slots of their own.
- An obstacle is shown alone before it punishes: every kind of hazard first stands in a slot of
  its own, and only later guards a pick-up or a gate, or pairs up.
- Gate groups whose best choice is not always the obvious one: an add that beats a multiply at
  the count the ball carries there, a multiply that beats a big add, a gate behind a crate, and
  the best gate anywhere across the row, so that always taking the leftmost gate loses.
- The panels need a share of the best path that rises with the difficulty (about 62 % at 0, 87 %
  at 1), and the best path without the risky pick-ups still breaks them.
- The palette keeps a desaturated road under the bright coloured balls and the red and green
  gates, and walls that stand apart from it.
"""
import argparse
import colorsys
import json
import os
import random
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import best_paths  # noqa: E402
import make_level  # noqa: E402

# The most coloured balls a made level's best path may reach: far below what the glass ball holds,
# so that the end section stays quick.
MOST_BALLS = 150
FEWEST_BALLS = 40
# Seeds tried after a refused one before the maker gives up.
SEEDS_TRIED = 200

SIDES = (-1, 1)
# The road a slot's elements take, from its start on; slots stand further apart than that.
SLOT = 14.0


class Refused(Exception):
    """A made level that breaks one of the rules: the reason, for the next seed to be tried."""


def whole(value):
    """A number as a description writes it: 16, not 16.0."""
    return int(value) if float(value).is_integer() else value


def share(difficulty, easy, hard):
    """A value that moves from `easy` at difficulty 0 to `hard` at difficulty 1."""
    return easy + (hard - easy) * difficulty


def required_share(difficulty):
    """The share of the best path the first panel needs."""
    return share(difficulty, 0.62, 0.87)


# The palette ------------------------------------------------------------------------------------

def rgb(hue, saturation, value):
    return [round(c, 2) for c in colorsys.hsv_to_rgb(hue % 1.0, saturation, value)]


def luminance(colour):
    r, g, b = colour[:3]
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def not_green(hue):
    """A hue turned out of the green of the good gates, which must stand out against the sky and
    the walls."""
    hue %= 1.0
    return (hue + 0.3) % 1.0 if 0.22 < hue < 0.45 else hue


def palette(rng):
    """Sky, track, walls and sun: a hue of the level's own for the sky, a greyish road, walls of
    a colour that stands out from both."""
    sky = not_green(rng.random())
    road_hue = rng.random()
    road_value = rng.uniform(0.45, 0.85)
    road = rgb(road_hue, rng.uniform(0.04, 0.2), road_value)
    # Walls in a hue away from the road's, as much darker or lighter than it as they can be.
    wall_hue = not_green(road_hue + rng.uniform(0.3, 0.7))
    wall_saturation = rng.uniform(0.35, 0.65)
    wall = max((rgb(wall_hue, wall_saturation, v) for v in (0.3, 0.88)),
               key=lambda colour: abs(luminance(colour) - luminance(road)))
    evening = rng.random() < 0.4
    look = {
        "skyTop": rgb(sky, rng.uniform(0.5, 0.9), rng.uniform(0.15, 0.4) if evening
                      else rng.uniform(0.55, 0.85)),
        "skyHorizon": rgb(not_green(sky + rng.uniform(-0.15, 0.15)), rng.uniform(0.1, 0.35),
                          rng.uniform(0.8, 1.0)),
        "road": road,
        "wall": wall,
        "runOut": rgb(road_hue, 0.08, min(0.96, road_value + 0.12)),
        "ramp": rgb(rng.choice([rng.uniform(0.0, 0.12), rng.uniform(0.88, 1.0)]),
                    rng.uniform(0.65, 0.85), rng.uniform(0.9, 1.0)),
        "light": {"color": rgb(sky + 0.5, rng.uniform(0.05, 0.25), 1.0),
                  "intensity": round(rng.uniform(1.1, 1.35), 2),
                  "ambient": rgb(sky, rng.uniform(0.1, 0.3), rng.uniform(0.28, 0.4)),
                  "pitch": rng.randrange(25, 71), "yaw": rng.randrange(-100, 101)},
    }
    return look


def check_palette(look):
    road, wall = look["road"], look["wall"]
    _, saturation, _ = colorsys.rgb_to_hsv(*road)
    if saturation > 0.25:
        raise Refused(f"the road's colour {road} is too bright a colour under the coloured balls")
    if abs(luminance(road) - luminance(wall)) < 0.15:
        raise Refused(f"the walls {wall} do not stand apart from the road {road}")


# The road ---------------------------------------------------------------------------------------

class Straight:
    """A straight piece of road and the slots along it that are free for elements."""

    def __init__(self, name, length, pitch, yaw):
        self.name, self.length, self.pitch, self.yaw = name, length, pitch, yaw
        # Where slots may begin: each holds what it has within SLOT metres after its start.
        self.begin, self.end = 16.0, length - SLOT - 2.0
        self.gaps = {}

    def piece(self):
        piece = {"name": self.name, "length": self.length, "pitch": self.pitch}
        if self.yaw:
            piece["yaw"] = self.yaw
        if self.gaps:
            piece["gaps"] = {side: sorted(spans) for side, spans in sorted(self.gaps.items())}
        return piece


class Names:
    """Road piece names as the hand-made levels write them: "Road", "Road 2", ..."""

    def __init__(self):
        self.used = {}

    def __call__(self, kind):
        self.used[kind] = self.used.get(kind, 0) + 1
        n = self.used[kind]
        return kind if n == 1 else f"{kind} {n}"


class Maker:
    def __init__(self, seed, difficulty):
        self.rng = random.Random(seed)
        self.seed, self.d = seed, difficulty
        self.pieces, self.straights, self.elements = [], [], []
        self.names = Names()
        self.shown = set()  # the kinds of hazard already shown alone
        self.story = []  # the best path, step by step, for the notes

    def element(self, kind, value, on, at, x=None, **more):
        e = {kind: value}
        e.update(more)
        e["on"] = on
        e["at"] = whole(round(at, 1))
        if x is not None:
            e["x"] = whole(round(x, 1))
        self.elements.append(e)
        return e

    def make_road(self):
        rng, d = self.rng, self.d
        straights = 5 + (rng.random() < share(d, 0.3, 0.7))
        links = ["bend"] * (straights - 1)
        # Jumps and bridges take the place of some bends as the difficulty rises; three bends stay.
        specials = [k for k in ("jump", "bridge") if rng.random() < share(d, 0.35, 0.8)]
        for n, kind in enumerate(specials):
            links[1 + 2 * n] = kind
        most_heading = share(d, 9, 15)
        heading, sign = 0, rng.choice(SIDES)
        base_pitch = share(d, 7.5, 10.5)
        link = None
        for index in range(straights):
            first = index == 0
            length = rng.randrange(90, 111) if first else rng.randrange(55, 91)
            pitch = round(min(13.0, max(5.0, base_pitch + (1.5 if first else 0)
                                        + rng.uniform(-1.5, 1.5))), 1)
            name = self.names("Drop" if first and pitch >= 11 else "Road")
            straight = Straight(name, length, pitch, heading)
            if link == "jump":
                # The landing: a slide that presses the ball down, walls that catch a wild one.
                self.element("slide", 8, name, 2)
                self.element("sideWalls", 25, name, 0)
                straight.begin = 30.0
            elif link == "bridge":
                straight.begin = 18.0
            self.straights.append(straight)
            self.pieces.append(straight)
            if index == straights - 1:
                break
            link = links[index]
            if link == "bend":
                last = index == straights - 2
                if last and rng.random() < 0.5:
                    new = 0
                else:
                    new = int(round(sign * rng.uniform(0.6, 1.0) * most_heading))
                    sign = -sign
                if new == heading:
                    new = heading + sign * 6
                self.bend(heading, new)
                heading = new
            elif link == "jump":
                self.jump(straight)
            else:
                self.bridge(straight)

    def bend(self, heading, new):
        rng = self.rng
        name = self.names("Bend Right" if new > heading else "Bend Left")
        length = rng.randrange(20, 31)
        bend = {"name": name, "length": length, "pitch": 2}
        if new:
            bend["yaw"] = new
        self.pieces.append(bend)
        if rng.random() < share(self.d, 0.2, 0.6):
            # An opening in a wall, with coins along it: a risk taken for money.
            side = rng.choice(SIDES)
            bend["gaps"] = {"Left" if side < 0 else "Right": [[6, length - 6]]}
            self.element("coins", 5, name, 7, side * 3.0, spacing=2.5)
        elif rng.random() < share(self.d, 0.9, 0.4):
            self.element("sideWalls", length - 2, name, 1)

    def jump(self, before):
        """A full-width kicker at the end of `before`, a gap to fly over, and a slide to land on."""
        self.element("ramp", 12, before.name, before.length - 6, length=6, width=8)
        before.end = before.length - SLOT - 14.0
        gap = self.names("Gap")
        self.pieces.append({"name": gap, "length": 4, "pitch": before.pitch,
                            **({"yaw": before.yaw} if before.yaw else {}), "open": True})

    def bridge(self, before):
        """A gap in the road crossed on platforms: a wide one and a narrow one with coins."""
        rng = self.rng
        before.end = before.length - SLOT - 6.0
        name = self.names("Bridge")
        length = rng.randrange(14, 17)
        self.pieces.append({"name": name, "length": length, "pitch": before.pitch,
                            **({"yaw": before.yaw} if before.yaw else {}), "open": True})
        wide_at = rng.choice([0.0, 1.2, -1.2])
        narrow_at = 3.2 if wide_at < 0 or (wide_at == 0 and rng.random() < 0.5) else -3.2
        self.element("platform", [round(rng.uniform(3.4, 3.6), 1), length], name, length / 2,
                     wide_at)
        self.element("platform", [round(rng.uniform(1.3, 1.6), 1), length], name, length / 2,
                     narrow_at)
        self.element("coins", 5, name, 3, narrow_at, spacing=2)

    # Slots and what fills them ------------------------------------------------------------------

    def slots(self):
        """(straight, at) for every slot, in road order; the first two hold the first pick-up and
        the first gate group."""
        rng = self.rng
        spacing = share(self.d, 30.0, 23.0)
        found = [(self.straights[0], 16), (self.straights[0], 32)]
        for index, s in enumerate(self.straights):
            at = 32 + spacing if index == 0 else s.begin
            while at <= s.end:
                found.append((s, round(at)))
                at += spacing + rng.uniform(-3, 3)
        return found

    def fill(self):
        rng, d = self.rng, self.d
        slots = self.slots()
        (first, pickup_at), (_, gate_at) = slots[0], slots[1]
        count = rng.randrange(3, 9)
        self.element("pickup", count, first.name, pickup_at)
        self.story.append(f"pick-up {count}")
        rest = slots[2:]
        # Fewer groups on a short road, never fewer than four.
        groups = max(4, min(4 + (d > 0.3) + (d > 0.65), len(rest) - 5))
        if len(rest) < groups + 4:
            raise Refused(f"the road has {len(slots)} slots, too few for {groups} gate groups")
        gate_slots = {round((k + 0.7) * len(rest) / (groups - 1)) - 1 for k in range(groups - 1)}
        gate_slots = {min(len(rest) - 1, max(1, i)) for i in gate_slots}
        if len(gate_slots) != groups - 1:
            raise Refused("two gate groups would share a slot")
        free = [i for i in range(len(rest)) if i not in gate_slots]
        pickups = set(rng.sample(free[1:-1], 1 + (rng.random() < 0.5)))
        self.risky = 0
        self.surprises = 0
        count = self.gate_group(first.name, gate_at, count, first=True)
        kinds_before = None
        for i, (straight, at) in enumerate(rest):
            if i in gate_slots:
                count = self.gate_group(straight.name, at, count)
            elif i in pickups:
                count += self.pickup(straight, at)
            else:
                kinds_before = self.hazard(straight, at, kinds_before)
        self.best = count
        # In the order the road meets them.
        order = {p["name"] if isinstance(p, dict) else p.name: n for n, p in enumerate(self.pieces)}
        self.elements.sort(key=lambda e: (order[e["on"]], e["at"]))

    def pickup(self, straight, at):
        """A pick-up on a safe line, or, once its hazard has been shown, one that a hazard
        guards."""
        rng = self.rng
        amount = rng.randrange(3, 9)
        side = rng.choice(SIDES)
        risky = [k for k in ("pool", "fan", "sweeper") if k in self.shown]
        if risky and rng.random() < 0.6:
            kind = rng.choice(risky)
            amount = rng.randrange(3, 6)
            if kind == "pool":
                self.element("pickup", amount, straight.name, at, side * 2.4)
                self.element("pool", True, straight.name, at + 6, side * 2.4)
                self.story.append(f"the pick-up {amount} beside the pool")
            elif kind == "fan":
                self.element("pickup", amount, straight.name, at, side * 2.4)
                self.element("fan", 0.1, straight.name, at + 7, side * 2.4)
                self.story.append(f"the pick-up {amount} by the fan")
            else:
                self.element("sweeper", True, straight.name, at, side * 2.2)
                self.element("pickup", amount, straight.name, at + 12, side * 2.4)
                self.story.append(f"the pick-up {amount} past the sweeper")
            self.risky += amount
        else:
            # Near the middle, where a ball on its way takes it.
            self.element("pickup", amount, straight.name, at, rng.choice([0.0, side * 1.2]))
            self.story.append(f"pick-up {amount}")
        return amount

    def hazard(self, straight, at, before):
        """An obstacle or a feature in one slot: alone the first time its kind appears, in a
        pairing later; never the same kind twice in a row."""
        rng, d = self.rng, self.d
        side = rng.choice(SIDES)
        kinds = ["crate", "spikes", "sweeper", "pool", "chains", "fan", "ramp", "coins"]
        weights = [3, 2, share(d, 1.5, 2.5), 1.5, 1.5, 1, 1.2, 1.2]
        if d > 0.2 and at >= 20 and not straight.gaps:
            kinds.append("crosswind")
            weights.append(share(d, 0.8, 1.5))
        if "crate" in self.shown and d > 0.3:
            kinds.append("slalom")
            weights.append(share(d, 0.5, 2))
        if {"ramp", "spikes"} <= self.shown:
            kinds.append("leap")
            weights.append(1.2)
        if not any(e.get("spawner") for e in self.elements):
            kinds.append("fountain")
            weights.append(0.4)
        options = [(k, w) for k, w in zip(kinds, weights) if k != before]
        kind = rng.choices([k for k, _ in options], [w for _, w in options])[0]
        on = straight.name
        if kind == "crate":
            self.element("crate", True, on, at, side * 2.2 if rng.random() < 0.7 else 0.0)
        elif kind == "spikes":
            self.element("spikes", True, on, at, side * 2.0, width=3.6)
        elif kind == "sweeper":
            self.element("sweeper", True, on, at, side * 2.2)
        elif kind == "pool":
            # Coins that lead into the pool.
            self.element("coins", 4, on, at, side * 2.4, spacing=1.5)
            self.element("pool", True, on, at + 7, side * 2.4)
        elif kind == "chains":
            self.element("chains", rng.choice([2, 3]), on, at)
        elif kind == "fan":
            self.element("fan", 0.08, on, at, 0.0)
        elif kind == "ramp":
            self.element("ramp", 10, on, at, side * 2.0, width=4)
        elif kind == "coins":
            self.element("coins", 4, on, at, side * 2.5)
        elif kind == "crosswind":
            # A fan across the road that blows the ball towards an opening in the far wall.
            gap_side = "Right" if side < 0 else "Left"
            straight.gaps.setdefault(gap_side, []).append([round(at - 4), round(at + 16)])
            self.element("fan", 0.25, on, at + 6, side * 3.6, facing=-90 if side < 0 else 90)
        elif kind == "slalom":
            self.element("crate", True, on, at, side * 2.2)
            self.element("crate", True, on, at + 12, -side * 2.2)
        elif kind == "leap":
            # Over the spikes from a kicker, with coins in the air above them.
            self.element("ramp", 10, on, at, side * 2.0, width=4)
            self.element("coins", 5, on, at + 7, side * 2.0, spacing=1.2)
            self.element("spikes", True, on, at + 9, side * 2.0, width=3.6)
        else:
            self.element("spawner", {"template": "templates/level/coin.json", "every": 1.5,
                                     "range": 2.0, "max": 6}, on, at, 0.0, height=0)
        self.shown.add(kind)
        return kind

    # Gate groups --------------------------------------------------------------------------------

    def gate_group(self, on, at, count, first=False):
        """A gate group for a ball that carries `count` on the best path: the best gate and the
        decoys that tempt away from it. Returns the count after the best gate."""
        rng = self.rng
        best, decoys = self.gate_choice(count)
        labels = decoys + [best]
        three = len(labels) == 3
        rng.shuffle(decoys)
        # The best gate anywhere across the row, seldom on the left.
        places = list(range(len(labels)))
        weights = [0.25] + [1.0] * (len(labels) - 1)
        place = rng.choices(places, weights)[0]
        labels = decoys[:place] + [best] + decoys[place:]
        after = apply(count, best)
        guarded = not first and "crate" in self.shown and rng.random() < share(self.d, 0.1, 0.4)
        across = ([-2.6, 0.0, 2.6] if three else [-2.0, 2.0])[place]
        if guarded and abs(across) > 0.1:
            # A crate on the best gate's line: the ball swerves round it and back.
            self.element("crate", True, on, at, across)
            at += 12
        self.element("gates", labels, on, at)
        self.story.append(best)
        if after > MOST_BALLS:
            raise Refused(f"the best path reaches {after} balls at {on} {at:g}")
        return after

    def gate_choice(self, count):
        """The best gate for `count` balls and one or two worse ones that look as good."""
        rng = self.rng
        three = rng.random() < share(self.d, 0.35, 0.75)
        if count <= 16 and (rng.random() < 0.55 or not self.surprises):
            # An add that beats the multiply beside it at this count.
            m = 3 if count <= 7 and rng.random() < 0.5 else 2
            add = count * (m - 1) + rng.randrange(2, 7)
            best, decoys = f"+{add}", [f"x{m}"]
            self.surprises += 1
        elif count * 2 <= MOST_BALLS * 0.7:
            # A multiply that beats a big add.
            m = 3 if count <= 12 and rng.random() < 0.4 else 2
            add = max(1, count * (m - 1) - rng.randrange(2, max(3, count // 3 + 1)))
            best, decoys = f"x{m}", [f"+{add}"]
        else:
            add = rng.randrange(8, 21)
            best, decoys = f"+{add}", [f"+{max(1, add - rng.randrange(3, 7))}"]
        if three:
            worse = [f"-{rng.randrange(2, max(3, count // 4 + 1))}",
                     rng.choice(["1/2", "1/3"])]
            decoys.append(rng.choice(worse))
        return best, decoys

    def panels(self, best):
        """The panels' requiredBalls: the first a share of the best path, the others fewer."""
        first = max(2, round(best * required_share(self.d)))
        count = 1 if self.d < 0.3 else 2 if self.d < 0.7 else 3
        return [first, max(2, round(first * 0.65)), max(2, round(first * 0.4))][:count]


def apply(count, label):
    """The count after a gate labelled `label`, as best_paths.py counts it."""
    match = make_level.GATE_LABEL.match(label)
    operation = make_level.GATE_LABELS[match.group(1)]
    return best_paths.OPERATIONS[operation](count, int(float(match.group(2))))


def render(description):
    """The description as the hand-made ones are written: one road piece and one element a
    line."""
    def line(value):
        return json.dumps(value, separators=(", ", ": "))

    look = description["look"]
    parts = ["{", f'  "notes": {json.dumps(description["notes"])},',
             f'  "made": {line(description["made"])},', '  "look": {']
    parts += [f'    {json.dumps(k)}: {line(v)}{"," if k != "light" else ""}'
              for k, v in look.items()]
    parts.append("  },")
    for key in ("road", "elements"):
        items = description[key]
        parts.append(f'  "{key}": [')
        parts += [f"    {line(item)}{',' if n + 1 < len(items) else ''}"
                  for n, item in enumerate(items)]
        parts.append("  ],")
    parts.append(f'  "finish": {line(description["finish"])}')
    parts.append("}")
    return "\n".join(parts) + "\n"


def scene_of(text):
    """The scene make_level.py makes of a description's text; its refusal as a Refused."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "level_made.json")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        try:
            return make_level.Level(path).scene()
        except make_level.DescriptionError as error:
            raise Refused(f"make_level.py: {str(error).split(': ', 1)[1]}") from error


def make_one(seed, difficulty):
    """The description's text for one seed, or Refused with the reason."""
    maker = Maker(seed, difficulty)
    look = palette(maker.rng)
    check_palette(look)
    maker.make_road()
    maker.fill()
    description = {"notes": "", "made": {"seed": seed, "difficulty": difficulty}, "look": look,
                   "road": [p.piece() if isinstance(p, Straight) else p for p in maker.pieces],
                   "elements": maker.elements, "finish": {"panels": [2]}}
    objects = scene_of(render(description))["objects"]
    best = best_paths.path(objects)
    leftmost = best_paths.path(objects, best_paths.leftmost_gate)
    if best != maker.best:
        raise Refused(f"the scene's best path is {best}, the maker meant {maker.best}")
    if not FEWEST_BALLS <= best <= MOST_BALLS:
        raise Refused(f"the best path gives {best} balls, outside {FEWEST_BALLS} to {MOST_BALLS}")
    panels = maker.panels(best)
    if leftmost >= panels[0]:
        raise Refused(f"always the leftmost gate brings {leftmost} balls, enough for the "
                      f"panel's {panels[0]}")
    if best - maker.risky < panels[0] * 1.05:
        raise Refused(f"without its risky pick-ups the best path brings {best - maker.risky}, "
                      f"too few for the panel's {panels[0]}")
    if not maker.surprises:
        raise Refused("no add beats the multiply beside it: the obvious choice is always right")
    description["finish"] = {"panels": panels}
    description["notes"] = (
        f"Made by tools/level_maker.py from seed {seed} at difficulty {difficulty:g}. "
        f"Best path: {', '.join(maker.story)} = {best} balls; always the leftmost gate brings "
        f"{leftmost}. The panels need {', '.join(map(str, panels))} "
        f"({round(100 * panels[0] / best)} % of the best path).")
    text = render(description)
    scene_of(text)
    return text, {"seed": seed, "best": best, "leftmost": leftmost, "panels": panels}


def make(seed, difficulty, refusals=None, tries=SEEDS_TRIED):
    """The description from the first seed from `seed` on that makes a level keeping every rule;
    each refused seed and its reason is added to `refusals`."""
    for candidate in range(seed, seed + tries):
        try:
            return make_one(candidate, difficulty)
        except Refused as reason:
            if refusals is not None:
                refusals.append((candidate, str(reason)))
    raise Refused(f"no seed from {seed} to {seed + tries - 1} makes a level at difficulty "
                  f"{difficulty:g}")


def check(paths):
    """Each made description is what its seed and difficulty make; the ones that are not."""
    differ = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        made = json.loads(text).get("made")
        if made is None:
            continue
        try:
            again, _ = make_one(made["seed"], made["difficulty"])
        except Refused as reason:
            again = f"refused: {reason}"
        if again != text:
            differ.append(path)
    return differ


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seed", type=int)
    parser.add_argument("--difficulty", type=float)
    parser.add_argument("--out")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("files", nargs="*")
    args = parser.parse_args(argv)
    if args.check:
        paths = args.files or make_level.descriptions()
        differ = check(paths)
        for path in differ:
            print(f"{os.path.relpath(path, make_level.ROOT)} is not what its seed and difficulty "
                  f"make: run tools/certify_levels.py", file=sys.stderr)
        return 1 if differ else 0
    if args.seed is None or args.difficulty is None or not 0 <= args.difficulty <= 1:
        parser.error("--seed S and --difficulty D (from 0 to 1) make a level")
    refusals = []
    try:
        text, facts = make(args.seed, args.difficulty, refusals)
    except Refused as reason:
        print(reason, file=sys.stderr)
        return 1
    for seed, reason in refusals:
        print(f"seed {seed} refused: {reason}", file=sys.stderr)
    if args.out:
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(text)
        print(f"wrote {args.out} from seed {facts['seed']}: best path {facts['best']}, "
              f"panels {facts['panels']}")
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
