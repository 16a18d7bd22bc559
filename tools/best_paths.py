#!/usr/bin/env python3
"""The best path of every level in GameManager's list: the most coloured balls its gates and ball
pick-ups can give, taking every pick-up and, at every gate group, the gate that leaves the most
(or none, where passing beside the gates leaves more), in the order the road meets them. It is
an upper bound: no run carries more to the finish.

    tools/best_paths.py                   the table: level, best path, panels' requiredBalls
    tools/best_paths.py REPORT.json...    also each run's coloured balls at each level's result
                                          (orbel --report), exiting 1 if any run carried more
                                          than the level's best path

Read from the scenes themselves (assets/scenes/levelNN.json), so the first level's hand-kept
scene counts as the made ones do.
"""
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
ASSETS = os.path.join(ROOT, "assets")
OPERATIONS = {
    "ADD": lambda count, n: count + n,
    "SUB": lambda count, n: max(0, count - n),
    "MULTIPLY": lambda count, n: count * n,
    "DIVIDE": lambda count, n: count // n if n > 0 else 0,
    "NONE": lambda count, n: count,
}


def load(path):
    with open(os.path.join(ASSETS, path), encoding="utf-8") as f:
        return json.load(f)


def level_scenes():
    for obj in load("scenes/main.json")["objects"]:
        for component in obj.get("components", []):
            if component["type"] == "GameManager":
                return component["fields"]["m_levelSceneNames"]
    return []


def fields(component_type, obj, path=""):
    """The fields of the first `component_type` in an object as written or as its template and
    overrides make it (overrides of the object itself, at `path`)."""
    found = {}
    if "template" in obj:
        template = load(obj["template"])["object"]
        found.update(fields(component_type, template))
    for component in obj.get("components", []):
        if component["type"] == component_type:
            found.update(component.get("fields", {}))
    for override in obj.get("overrides", []):
        if override.get("path", "") == path and override["type"] == component_type:
            found.update(override["fields"])
    return found


def gate(obj, path=""):
    # The receiver acts on the factor's whole part.
    values = fields("Gate", obj, path)
    return values.get("gateOperation", "NONE"), int(values.get("operationFactor", 0))


def group_gates(obj):
    """The gates of a gate group, or None for an object that is not one."""
    if obj.get("template") == "templates/level/gate_group.json":
        template = load(obj["template"])["object"]
        gates = []
        for child in template["children"]:
            if not child["name"].endswith(" Gate"):
                continue
            operation, factor = gate(child)
            for override in obj.get("overrides", []):
                if override.get("path") == child["name"] and override["type"] == "Gate":
                    operation = override["fields"].get("gateOperation", operation)
                    factor = int(override["fields"].get("operationFactor", factor))
            gates.append((operation, factor))
        return gates
    children = obj.get("children", [])
    if any("GateIgnoreChecker" in [c["type"] for c in child.get("components", [])]
           for child in children):
        return [gate(child) for child in children if child.get("template", "").endswith("gate.json")]
    return None


def track_elements(obj, found):
    """Every gate group and ball pick-up under `obj`, as (z, kind, what)."""
    gates = group_gates(obj)
    if gates is not None:
        found.append((obj["position"][2], "gates", gates))
        return
    if obj.get("template") == "templates/level/ball_pickup.json":
        found.append((obj["position"][2], "pickup", fields("Ball", obj).get("amount", 0)))
        return
    for child in obj.get("children", []):
        track_elements(child, found)


def panels(obj, found):
    if obj.get("template") == "templates/level/breakable_glass.json":
        found.append(fields("BreakableGlass", obj, "Counter").get("requiredBalls"))
    for child in obj.get("children", []):
        panels(child, found)
    return found


def required_balls(objects):
    """The panels' requiredBalls of a level scene's objects, in the scene's order."""
    found = []
    for obj in objects:
        panels(obj, found)
    return found


def best_gate(count, gates):
    """The count after a group's best gate, or after none of them where that leaves more."""
    return max([count] + [OPERATIONS[op](count, n) for op, n in gates])


def leftmost_gate(count, gates):
    """The count after a group's leftmost gate: the plainly wrong player's choice (the gates of a
    group are listed from the left)."""
    operation, factor = gates[0]
    return OPERATIONS[operation](count, factor)


def path(objects, choose=best_gate):
    """The coloured balls at the finish of a level scene's objects for a player who takes every
    pick-up and at each gate group the count `choose` gives."""
    elements = []
    for obj in objects:
        track_elements(obj, elements)
    count = 0
    # The road runs on down +z in every level: its order is the order of z.
    for _, kind, what in sorted(elements, key=lambda e: e[0]):
        count = count + what if kind == "pickup" else choose(count, what)
    return count


def scene_objects(scene):
    return load(f"scenes/{scene}.json")["objects"]


def main(reports):
    scenes = level_scenes()
    best = {}
    print("| Level | Best path | Panels' `requiredBalls` |")
    print("|---|---|---|")
    for scene in scenes:
        objects = scene_objects(scene)
        best[scene] = path(objects)
        required = required_balls(objects)
        print(f"| {scene[len('level'):]} | {best[scene]} | {', '.join(map(str, required))} |")
    over = 0
    for report_path in reports:
        with open(report_path, encoding="utf-8") as f:
            report = json.load(f)
        print(f"\n{report_path}:")
        for level in report["levels"]:
            limit = best.get(level["scene"])
            mark = "" if limit is None or level["balls"] <= limit else "  MORE THAN THE BEST PATH"
            over += bool(mark)
            print(f"  level {level['number']} ({level['scene']}) {level['result']}: "
                  f"{level['balls']} of {limit}{mark}")
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
