#!/usr/bin/env python3
"""Runs the game headless on damaged copies of its assets and prints what each run did.

Each case copies assets/ (and a fresh user data folder), damages one thing (or passes an odd
command line), runs `orbel --no-render` (or `--headless`, drawing offscreen) on it and records
the exit code and the first warning or error line. A case passes when the game neither crashes
nor hangs nor stays silent: it either exits non-zero with an error line, or (where going on is
right, as for damaged preferences or a sound that cannot play) runs on with a warning or an error
that names the file, or (for odd data folders the game should take as they are: symlinks, unknown
members, odd save locks) runs on and saves as it should. Besides the assets, cases damage the
fonts (cut at 25 points, in both modes), pictures, sounds, meshes and input recordings
(`--replay`), the project settings and transforms, the preferences and the command line.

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
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TIMEOUT_SECONDS = 60


class Case:
    def __init__(self, name, damage, runs_on=False, display=False, headless=False, kept=None):
        self.name = name
        self.damage = damage  # damage(assets: Path, data: Path) -> extra orbel arguments or None
        self.runs_on = runs_on  # the right outcome is exit 0 with a warning or an error line
        self.display = display  # a windowed run (no --no-render)
        self.headless = headless  # drawn offscreen (--headless instead of --no-render)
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


def cut(relative, percent):
    """Cuts a file to `percent` of its length."""

    def damage(assets, data):
        path = assets / relative
        content = path.read_bytes()
        path.write_bytes(content[:len(content) * percent // 100])

    return damage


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


def patch(relative, change):
    """Damages a binary file by changing its bytes in place: change(bytearray)."""

    def damage(assets, data):
        path = assets / relative
        content = bytearray(path.read_bytes())
        change(content)
        path.write_bytes(bytes(content))

    return damage


def font_table(font, tag):
    """Where the font's table directory records the table `tag`."""
    for i in range(struct.unpack(">H", font[4:6])[0]):
        record = 12 + 16 * i
        if font[record:record + 4] == tag:
            return record
    raise AssertionError(tag)


def font_field(tag, at, value):
    """Sets a 16-bit field of a font table."""

    def change(font):
        record = font_table(font, tag)
        offset = struct.unpack(">I", font[record + 8:record + 12])[0]
        font[offset + at:offset + at + 2] = struct.pack(">H", value)

    return change


def table_length(tag, length):
    def change(font):
        record = font_table(font, tag)
        font[record + 12:record + 16] = struct.pack(">I", length)

    return change


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, image_data=b"x" * 50, crc_damage=0):
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    ihdr = png_chunk(b"IHDR", header)
    ihdr = ihdr[:-4] + struct.pack(">I", zlib.crc32(b"IHDR" + header) ^ crc_damage)
    return (b"\x89PNG\r\n\x1a\n" + ihdr + png_chunk(b"IDAT", image_data) +
            png_chunk(b"IEND", b""))


def wav(format_tag=1, channels=1, rate=22050, bits=16, align=None, samples=b"\0" * 4410,
        chunks=None):
    align = channels * bits // 8 if align is None else align
    fmt = struct.pack("<HHIIHH", format_tag, channels, rate, rate * align, align, bits)
    if chunks is None:
        chunks = [(b"fmt ", fmt), (b"data", samples)]
    body = b"WAVE" + b"".join(kind + struct.pack("<I", len(data)) + data for kind, data in chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def recording(text):
    """Plays the first level from a recorded input, written by `text(path)` or given as text."""

    def damage(assets, data):
        path = data / "damaged.rec"
        if callable(text):
            text(path)
        else:
            path.write_bytes(text if isinstance(text, bytes) else text.encode())
        return ["--assets", str(assets), "--replay", str(path)]

    return damage


def million_touches(path):
    with path.open("w") as out:
        out.write("kiln-input 1\n")
        out.writelines(f"5 touch {finger} began 100 200\n" for finger in range(1000000))
        out.write("end 10\n")


def fingers_down(count):
    return ("kiln-input 1\n" + "".join(f"5 touch {f} began 10 20\n" for f in range(count)) +
            "end 10\n")


FONT = "fonts/DejaVuSans.ttf"
PICTURE = "textures/cracks/crack_2.png"  # drawn by the glass ball's material
SOUND = "audio/music.wav"  # starts with the main menu
MESH = "meshes/broken_glass/piece_00.obj"  # drawn and collided by the breaking glass ball
SQUARE = "v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvn 0 0 1\n"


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
    # Fonts, cut short and damaged: every text of the game reads one.
    *[Case(f"{FONT} cut at {percent} %{mode}", cut(FONT, percent), headless=bool(mode))
      for mode in ("", ", drawn") for percent in range(2, 100, 4)],
    Case("DejaVuSans-Bold.ttf cut at 50 %", cut("fonts/DejaVuSans-Bold.ttf", 50)),
    Case("an empty font", write(FONT, b"")),
    Case("text for a font", write(FONT, "not a font at all")),
    Case("a font of 0 units per em", patch(FONT, font_field(b"head", 18, 0))),
    Case("a font's glyph offsets in format 7", patch(FONT, font_field(b"head", 50, 7))),
    Case("a font with no horizontal metrics", patch(FONT, font_field(b"hhea", 34, 0))),
    Case("a font table past the end", patch(FONT, table_length(b"glyf", 0x7FFFFFFF))),
    Case("a font's metrics cut short", patch(FONT, table_length(b"hmtx", 10))),
    Case("a font of 65,535 glyphs", patch(FONT, font_field(b"maxp", 4, 0xFFFF))),
    # Pictures whose headers are huge or lie.
    Case("a PNG of 100000 x 100000 pixels", write(PICTURE, png(100000, 100000))),
    Case("a PNG 2^31 pixels wide", write(PICTURE, png(2 ** 31, 1))),
    Case("a PNG 0 pixels high", write(PICTURE, png(16, 0))),
    Case("a PNG claiming 8192 x 8192 over 50 bytes", write(PICTURE, png(8192, 8192))),
    Case("a PNG whose header checksum is wrong", write(PICTURE, png(64, 64, crc_damage=1))),
    Case("a PNG cut in half", cut(PICTURE, 50)),
    # Sounds whose headers are bad: the game plays on without them.
    Case("a WAV cut short", cut(SOUND, 50), runs_on=True),
    Case("text for a WAV", write(SOUND, "not a sound"), runs_on=True),
    Case("a WAV of compressed samples", write(SOUND, wav(format_tag=2)), runs_on=True),
    Case("a WAV of 0 channels", write(SOUND, wav(channels=0)), runs_on=True),
    Case("a WAV of 200 channels", write(SOUND, wav(channels=200)), runs_on=True),
    Case("a WAV at 0 samples a second", write(SOUND, wav(rate=0)), runs_on=True),
    Case("a WAV of 12-bit samples", write(SOUND, wav(bits=12)), runs_on=True),
    Case("a WAV whose frames lie", write(SOUND, wav(align=7)), runs_on=True),
    Case("a WAV of eleven minutes",
         write(SOUND, wav(rate=1000, bits=8, samples=b"\x80" * 660000)), runs_on=True),
    Case("a WAV with no chunks", write(SOUND, wav(chunks=[])), runs_on=True),
    Case("a WAV with no samples", write(SOUND, wav(chunks=[(b"fmt ", wav()[20:36])])),
         runs_on=True),
    Case("a WAV whose data chunk claims 4 GB",
         write(SOUND, wav()[:-4410 - 4] + struct.pack("<I", 0xFFFFFFFF)), runs_on=True),
    # Meshes whose faces name vertices they do not have.
    Case("a mesh face naming vertex 99", write(MESH, SQUARE + "f 1 2 99\n")),
    Case("a mesh face counting back past the start", write(MESH, SQUARE + "f 1 2 -4\n")),
    Case("a mesh face naming vertex 10^20", write(MESH, SQUARE + "f 1 2 100000000000000000000\n")),
    Case("a mesh face naming texture corner 2", write(MESH, SQUARE + "f 1/1 2/1 3/2\n")),
    Case("a mesh face naming normal 5", write(MESH, SQUARE + "f 1//1 2//1 3//5\n")),
    Case("a mesh face naming vertex 0", write(MESH, SQUARE + "f 0 1 2\n")),
    # Damaged input recordings given to --replay.
    Case("a recording of 2^64 frames", recording("kiln-input 1\nend 18446744073709551615\n")),
    Case("a recording of 10^9 frames", recording("kiln-input 1\n5 release\nend 1000000000\n")),
    Case("a million touches on one frame", recording(million_touches)),
    Case("10,001 events on one frame",
         recording("kiln-input 1\n" + "5 wheel 0 1\n" * 10001 + "end 10\n")),
    Case("65 fingers down at once", recording(fingers_down(65))),
    Case("a recording cut short", recording("kiln-input 1\n3 move 1 2\n4 mo")),
    Case("an event after the end", recording("kiln-input 1\nend 5\n6 move 1 2\n")),
    Case("frames going down", recording("kiln-input 1\n5 move 1 2\n4 move 1 2\nend 9\n")),
    Case("binary garbage for a recording", recording(bytes(range(256)))),
    Case("an empty recording", recording("")),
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


def first_line(output, prefix):
    for line in output.splitlines():
        if line.startswith(prefix):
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
            args.insert(1, "--headless" if case.headless else "--no-render")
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
        if len(shown) > 200:  # the reason stands at the end of a long line
            shown = shown[:60] + "…" + shown[-140:]
        mark = "" if verdict == "ok" else " **" + verdict + "**"
        print(f"| {number} | {case.name} | {code}{mark} | `{shown}` |")
        sys.stdout.flush()
    print(f"\n{len(cases)} cases, {bad} crashed, hung or stayed silent")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
