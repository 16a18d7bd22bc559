#!/usr/bin/env python3
"""Runs the game headless on damaged copies of its assets and prints what each run did.

Each case copies assets/ (and a fresh user data folder), damages one thing (or passes an odd
command line), runs
`orbel --no-render` on it and records the exit code and the first warning or error line.
A case passes when the game neither crashes nor hangs nor stays silent: it either exits
non-zero with an error line, or (where starting with defaults is right, as for damaged
preferences) runs on with a warning that names the file, or (for odd data folders the game should
take as they are: symlinks, unknown members, odd save locks) runs on and saves as it should.

  tools/damaged_assets.py [--orbel build/release/app/orbel] [--only NAME]... [--frames N]

Prints a Markdown table; exits 1 when any case crashed, hung or succeeded silently. (Sprite
sheets are left out: no shipped scene draws one, so a run never reads them; their reader has
unit tests and a fuzz target.)
"""

import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TIMEOUT_SECONDS = 60


class Case:
    def __init__(self, name, damage, runs_on=False, display=False, kept=None):
        self.name = name
        self.damage = damage  # damage(assets: Path, data: Path) -> extra orbel arguments or None
        self.runs_on = runs_on  # the right outcome is exit 0 with a warning
        self.display = display  # a windowed run (no --no-render)
        # The right outcome is exit 0 with the data folder as kept(data) wants it: kept returns
        # what is wrong with it, or None.
        self.kept = kept


def load(path):
    return json.loads(path.read_text())


def save(path, doc):
    path.write_text(json.dumps(doc, indent=1))


def edit(relative, change):
    """Damage by changing the parsed JSON document of one asset file."""

    def damage(assets, data):
        path = assets / relative
        doc = load(path)
        change(doc)
        save(path, doc)

    return damage


def replace_text(relative, old, new):
    def damage(assets, data):
        path = assets / relative
        text = path.read_text()
        assert old in text, (relative, old)
        path.write_text(text.replace(old, new, 1))

    return damage


def write(relative, content):
    def damage(assets, data):
        path = assets / relative
        if path.is_dir():
            shutil.rmtree(path)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(content if isinstance(content, bytes) else content.encode())

    return damage


def folder_instead(relative):
    def damage(assets, data):
        path = assets / relative
        path.unlink()
        (path / "inside").mkdir(parents=True)

    return damage


def remove(relative):
    def damage(assets, data):
        (assets / relative).unlink()

    return damage


def preferences(content):
    def damage(assets, data):
        (data / "preferences.json").write_bytes(
            content if isinstance(content, bytes) else content.encode())

    return damage


def level_object(change):
    """Changes the object tree of the first level."""
    return edit("scenes/level01.json", lambda doc: change(doc["objects"][0]))


def find(obj, path):
    for name in path.split("/"):
        obj = next(child for child in obj["children"] if child["name"] == name)
    return obj


def component(obj, type_name):
    return next(c for c in obj["components"] if c["type"] == type_name)


def ball_template(change):
    return edit("templates/ball/glass_ball.json", lambda doc: change(doc["object"]))


def deep_children(levels):
    return '{"objects": [' + '{"name": "n", "children": [' * levels + "]}" * levels + "]}"


def game_manager(change):
    def damage(doc):
        for obj in doc["objects"]:
            for c in obj.get("components", []):
                if c["type"] == "GameManager":
                    change(c["fields"])
                    return
        raise AssertionError("no GameManager in the main scene")

    return edit("scenes/main.json", damage)


def missing_assets_folder(assets, data):
    return ["--assets", str(assets / "no-such-folder")]


def arguments(*extra):
    """A run of the shipped assets with more arguments."""
    return lambda assets, data: ["--assets", str(assets)] + list(extra)


def saving(damage):
    """The same damage to the data folder, on a run that saves (it starts at level 2)."""

    def run(assets, data):
        damage(assets, data)
        return ["--assets", str(assets), "--level", "2"]

    return run


def saved(expected, file="preferences.json"):
    """What the preferences file (through any symlink) must hold after a saving run: the level
    reached, 1, and each of `expected`'s top-level members."""

    def check(data):
        path = data / file
        if not path.is_file():
            return f"no {file} after the run"
        doc = json.loads(path.read_text())
        want = dict(expected, ints=dict(expected.get("ints", {}), currentLevel=1))
        for key, value in want.items():
            got = doc.get(key)
            if key == "ints":
                got = {name: doc["ints"].get(name) for name in value}
            if got != value:
                return f"{file}: {key} is {json.dumps(got)}, not {json.dumps(value)}"
        return None

    return check


def linked(target):
    """preferences.json as a symlink to `target` (relative to the data folder)."""

    def damage(assets, data):
        (data / target).parent.mkdir(parents=True, exist_ok=True)
        (data / "preferences.json").symlink_to(target)

    return damage


def still_linked(target):
    check = saved({}, target)

    def both(data):
        if not (data / "preferences.json").is_symlink():
            return "preferences.json is no longer a symlink"
        return check(data)

    return both


def lock(make):
    """The save lock beside the preferences made odd by make(lock: Path)."""
    return lambda assets, data: make(data / "preferences.json.lock")


def read_only(path, text=""):
    path.write_text(text)
    path.chmod(0o444)


def folder(path):
    (path / "inside").mkdir(parents=True)


CASES = [
    # Numbers beyond double range, in every kind of file.
    Case("1e400 in a scene", replace_text("scenes/main.json", "[", "[1e400, ")),
    Case("1e400 in a level",
         replace_text("scenes/level01.json", '"position": [', '"position": [1e400, ')),
    Case("1e400 in a template", replace_text("templates/ball/glass_ball.json", "{", '{"x": 1e400, ')),
    Case("1e400 in a material", replace_text("materials/glass_ball.json", "{", '{"queue": 1e400, ')),
    Case("1e400 in project.json", replace_text("project.json", "{", '{"fixedStep": 1e400, ')),
    Case("1e400 in the preferences", preferences('{"ints": {"currentLevel": 1e400}}'), runs_on=True),
    # Nesting deeper than any reader allows.
    Case("50,000 nested children", write("scenes/level01.json", deep_children(50000))),
    Case("5,000 nested children", write("scenes/level01.json", deep_children(5000))),
    Case("deep arrays in project.json", write("project.json", "[" * 100000 + "]" * 100000)),
    Case("deep arrays in the preferences", preferences("[" * 100000 + "]" * 100000), runs_on=True),
    Case("a template including itself",
         ball_template(lambda o: o["children"].append(
             {"template": "templates/ball/glass_ball.json"}))),
    # Empty files.
    Case("empty main scene", write("scenes/main.json", "")),
    Case("empty level", write("scenes/level01.json", "")),
    Case("empty template", write("templates/ball/glass_ball.json", "")),
    Case("empty material", write("materials/glass_ball.json", "")),
    Case("empty project.json", write("project.json", "")),
    Case("empty preferences", preferences(""), runs_on=True),
    Case("a level with no objects", write("scenes/level01.json", '{"objects": []}'), runs_on=True),
    # A folder where a file should be.
    Case("folder for the main scene", folder_instead("scenes/main.json")),
    Case("folder for the level", folder_instead("scenes/level01.json")),
    Case("folder for a template", folder_instead("templates/ball/glass_ball.json")),
    Case("folder for a material", folder_instead("materials/glass_ball.json")),
    Case("folder for project.json", folder_instead("project.json")),
    Case("folder for the preferences",
         lambda assets, data: (data / "preferences.json" / "inside").mkdir(parents=True),
         runs_on=True),
    # Missing files.
    Case("missing main scene", remove("scenes/main.json")),
    Case("missing level", remove("scenes/level01.json")),
    Case("missing template", remove("templates/ball/glass_ball.json")),
    Case("missing material", remove("materials/glass_ball.json")),
    Case("missing mesh", remove("meshes/broken_glass/piece_00.obj")),
    Case("missing project.json", remove("project.json")),
    Case("--assets naming no folder", missing_assets_folder),
    # Damaged contents.
    Case("cut-off level", lambda a, d: (a / "scenes/level01.json").write_text(
        (a / "scenes/level01.json").read_text()[:300])),
    Case("binary garbage for the level", write("scenes/level01.json", bytes(range(256)))),
    Case("garbage PNG texture", write("textures/cracks/crack_2.png", b"\x89PNG\r\n\x1a\nnot really")),
    Case("missing texture", remove("textures/cracks/crack_3.png")),
    Case("garbage mesh", write("meshes/broken_glass/piece_00.obj", "v 1 2\nf 1 2 9\n")),
    # Wrong types.
    Case("position as text", level_object(lambda o: o.update(position="here"))),
    Case("name as a number", level_object(lambda o: o.update(name=5))),
    Case("components not an array", level_object(lambda o: o.update(components={}))),
    Case("a field of the wrong type",
         level_object(lambda o: component(o, "Level")["fields"].update(trFinishLine=3))),
    Case("layers not an array", edit("project.json", lambda d: d.update(layers="Default"))),
    Case("the level list not an array", game_manager(lambda f: f.update(m_levelSceneNames="level01"))),
    # Unknown names and missing references.
    Case("unknown component", level_object(lambda o: o["components"].append({"type": "Teleporter"}))),
    Case("unknown field",
         level_object(lambda o: component(o, "Level")["fields"].update(warpSpeed=9))),
    Case("unknown key", level_object(lambda o: o.update(colour="red"))),
    Case("unknown layer", level_object(lambda o: o.update(layer="Nowhere"))),
    Case("reference to no object",
         level_object(lambda o: component(o, "Level")["fields"].update(trFinishLine="Level/Nope"))),
    Case("unknown shader", replace_text("materials/glass_ball.json", '"shader": "', '"shader": "X')),
    Case("a level name with no file", game_manager(lambda f: f.update(m_levelSceneNames=["level99"]))),
    Case("an empty level list", game_manager(lambda f: f.update(m_levelSceneNames=[])), runs_on=True),
    # Values out of range.
    Case("scale 1e308", level_object(lambda o: o.update(scale=[1e308, 1, 1]))),
    Case("scale [0, 0, 0]", level_object(lambda o: o.update(scale=[0, 0, 0]))),
    Case("negative mass",
         ball_template(lambda o: component(find(o, "Ball"), "Rigidbody")["fields"].update(mass=-1))),
    Case("negative radius",
         ball_template(lambda o: component(find(o, "Ball"), "SphereCollider")["fields"].update(
             radius=-0.5))),
    Case("saved level INT_MAX", preferences('{"ints": {"currentLevel": 2147483647}}'), runs_on=True),
    Case("saved level -5", preferences('{"ints": {"currentLevel": -5}}'), runs_on=True),
    # No display for a window.
    Case("DISPLAY naming no X server", lambda a, d: None, display=True),
    # Project settings and transforms out of range.
    Case("fixedStep 1e-12", edit("project.json", lambda d: d.update(fixedStep=1e-12))),
    Case("fixedStep 0.5", edit("project.json", lambda d: d.update(fixedStep=0.5))),
    Case("gravity at infinity", edit("project.json", lambda d: d.update(gravity=[0, -1e39, 0]))),
    Case("gravity of 1000 g", edit("project.json", lambda d: d.update(gravity=[0, -9810, 0]))),
    Case("an empty main scene name", edit("project.json", lambda d: d.update(mainScene=""))),
    Case("a position at infinity", level_object(lambda o: o.update(position=[0, 1e39, 0]))),
    Case("a rotation at infinity", level_object(lambda o: o.update(rotation=[-1e39, 0, 0]))),
    Case("a scale at infinity", level_object(lambda o: o.update(scale=[1, 1, 1e39]))),
    Case("a mass at infinity",
         ball_template(lambda o: component(find(o, "Ball"), "Rigidbody")["fields"].update(
             mass=1e39))),
    # Preferences and data folders the game reads and keeps as they are.
    Case("a key given twice", preferences('{"ints": {"currentLevel": 1, "currentLevel": 2}}'),
         runs_on=True),
    Case("4242.0 for the money", saving(preferences('{"ints": {"currentMoney": 4242.0}}')),
         kept=saved({"ints": {"currentMoney": 4242}})),
    Case("members the game does not know",
         saving(preferences('{"version": 3, "cloud": {"id": "x"}, "ints": {"currentMoney": 5}}')),
         kept=saved({"version": 3, "cloud": {"id": "x"}, "ints": {"currentMoney": 5}})),
    Case("a symlinked preferences file",
         saving(lambda a, d: (linked("kept/prefs.json")(a, d),
                              (d / "kept/prefs.json").write_text('{"ints": {"currentMoney": 7}}'))),
         kept=still_linked("kept/prefs.json")),
    Case("a symlink to a file not there yet", saving(linked("kept/prefs.json")),
         kept=still_linked("kept/prefs.json")),
    Case("a read-only preferences file",
         saving(lambda a, d: read_only(d / "preferences.json", '{"ints": {"currentMoney": 3}}')),
         kept=saved({"ints": {"currentMoney": 3}})),
    Case("a folder for the save lock", saving(lock(folder)), kept=saved({})),
    Case("a read-only save lock", saving(lock(read_only)), kept=saved({})),
    Case("a save lock linking to itself",
         saving(lock(lambda path: path.symlink_to(path.name))), kept=saved({})),
    # A run whose progress cannot be saved says so, and ends with 4.
    Case("a folder for the preferences, on a run that saves",
         saving(lambda assets, data: (data / "preferences.json" / "inside").mkdir(parents=True))),
    # Command lines refused in one line, and a --levels run whose level cannot load.
    Case("--screenshot ''", arguments("--screenshot", "")),
    Case("--report ''", arguments("--report", "")),
    Case("--record ''", arguments("--record", "")),
    Case("--data-dir ''", arguments("--data-dir", "")),
    Case("--headless --no-render", arguments("--headless")),
    Case("--levels 1 with no first level",
         lambda assets, data: (remove("scenes/level01.json")(assets, data),
                               ["--assets", str(assets), "--levels", "1"])[1]),
]


# Lines the game logs on every run at error level, which say nothing about the damage.
CHATTER = ("[error] Current Level: ", "[error] LOADED")


def first_line(output, prefix):
    for line in output.splitlines():
        if line.startswith(prefix) and not line.startswith(CHATTER):
            return line
    return ""


def run_case(orbel, case, frames):
    with tempfile.TemporaryDirectory(prefix="orbel-damaged-") as work:
        work = Path(work)
        assets = work / "assets"
        data = work / "data"
        shutil.copytree(ROOT / "assets", assets, symlinks=False)
        data.mkdir()
        extra = case.damage(assets, data)
        if not isinstance(extra, list):
            extra = ["--assets", str(assets)]
        env = dict(os.environ, ORBEL_DATA_DIR=str(data))
        args = [str(orbel), "--frames", str(frames), "--log-level", "warning"] + extra
        if case.display:
            env.update(DISPLAY=":12345")
            env.pop("SDL_VIDEODRIVER", None)
            env.pop("WAYLAND_DISPLAY", None)
        else:
            args.insert(1, "--no-render")
        try:
            result = subprocess.run(args, env=env, capture_output=True, text=True,
                                    errors="replace", timeout=TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            return "hang", None, ""
        code = result.returncode
        error = first_line(result.stderr, "[error]")
        warning = first_line(result.stderr, "[warning]")
        if code < 0 or code >= 128:
            verdict = "CRASH (" + (signal.Signals(-code).name if code < 0 else str(code)) + ")"
        elif code != 0 and error:
            verdict = "ok"
        elif code == 2 and first_line(result.stderr, "orbel: "):
            verdict = "ok"  # refused as a bad argument, in one line
            error = first_line(result.stderr, "orbel: ")
        elif case.kept:
            problem = case.kept(data) if code == 0 else None
            verdict = "ok" if code == 0 and not problem else (problem or "no message")
            error = error or warning or "(saved as it should be)"
        elif code == 0 and case.runs_on and (warning or error):
            verdict = "ok"
        else:
            verdict = "SILENT" if code == 0 else "no message"
        return verdict, code, error or warning


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--orbel", default=str(ROOT / "build/release/app/orbel"))
    parser.add_argument("--only", action="append", default=[], help="a case's name (repeatable)")
    parser.add_argument("--frames", type=int, default=240)
    options = parser.parse_args()
    wanted = options.only
    cases = [c for c in CASES if not wanted or c.name in wanted]
    if len(cases) != len(wanted or CASES):
        sys.exit("unknown case among: " + ", ".join(wanted))

    bad = 0
    print("| # | Damage | Exit | First line |")
    print("|---|---|---|---|")
    for number, case in enumerate(cases, 1):
        verdict, code, line = run_case(options.orbel, case, options.frames)
        bad += verdict != "ok"
        shown = line.replace("|", "\\|").replace(str(ROOT), ".")
        if len(shown) > 200:
            shown = shown[:200] + "…"
        mark = "" if verdict == "ok" else " **" + verdict + "**"
        print(f"| {number} | {case.name} | {code}{mark} | `{shown}` |")
        sys.stdout.flush()
    print(f"\n{len(cases)} cases, {bad} crashed, hung or stayed silent")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
