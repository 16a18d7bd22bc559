#!/usr/bin/env python3
"""The level descriptions and the scenes made from them: every committed scene and sky picture is
exactly what tools/make_level.py makes of its description, and a faulty description is refused
with one line that names the file and the place of the fault."""
import contextlib
import copy
import io
import json
import os
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(__file__), "..", "..", "tools")
sys.path.insert(0, TOOLS)
import make_level  # noqa: E402

# The smallest description that makes a level: one piece of road and one panel.
SMALL = {
    "look": {"skyTop": [0.1, 0.3, 0.7], "skyHorizon": [0.8, 0.9, 1], "road": [0.7, 0.7, 0.7],
             "wall": [0.3, 0.4, 0.6], "runOut": [0.9, 0.9, 0.9],
             "light": {"color": [1, 1, 1], "ambient": [0.3, 0.3, 0.3]}},
    "road": [{"name": "Road", "length": 100, "pitch": 8}],
    "elements": [{"gates": ["+5", "x2"], "on": "Road", "at": 30}],
    "finish": {"panels": [5]},
}


class CommittedScenes(unittest.TestCase):
    def test_every_scene_is_what_its_description_makes(self):
        paths = make_level.descriptions()
        self.assertTrue(paths, "no level descriptions found")
        for path in paths:
            name = os.path.basename(path)
            with self.subTest(level=name):
                for target, data in make_level.outputs(path).items():
                    with open(target, "rb") as f:
                        self.assertTrue(f.read() == data,
                                        f"{os.path.relpath(target, make_level.ROOT)} differs "
                                        f"from assets/levels/{name}: run tools/make_level.py")


class Descriptions(unittest.TestCase):
    def scene(self, description):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "level99.json")
            with open(path, "w", encoding="utf-8") as f:
                f.write(description if isinstance(description, str) else json.dumps(description))
            level = make_level.Level(path)
            return level.scene(), level

    def refused(self, change):
        description = copy.deepcopy(SMALL)
        change(description)
        with self.assertRaises(make_level.DescriptionError) as raised:
            self.scene(description)
        return str(raised.exception)

    def test_a_small_description_makes_a_whole_level(self):
        scene, _ = self.scene(SMALL)
        level = scene["objects"][0]
        groups = {c.get("name"): c for c in level["children"]}
        road = [c["name"] for c in groups["Track"]["children"] if "Wall" not in c["name"]]
        self.assertEqual(road, ["Road", "Finish Straight", "Run-out"])
        falls = [c["name"] for c in groups["Finish and Falls"]["children"]]
        self.assertEqual(falls, ["Finish Line", "Gumball Machine", "Dead Zone Road",
                                 "Dead Zone Finish Straight", "Dead Zone Run-out",
                                 "Dead Zone Floor"])
        # The fall limit lies under every point of the road, and the floor under it catches.
        ball = next(c for c in level["children"] if c.get("template", "").endswith("glass_ball.json"))
        y_limit = ball["overrides"][0]["fields"]["yLimit"]
        lowest = min(c["position"][1] for c in groups["Track"]["children"])
        self.assertLess(y_limit, lowest - 10)
        # For one panel: a camera following the balls into it, one following them into the
        # machine, and one facing the machine once it is done.
        self.assertEqual(level["components"][0]["fields"]["cameraFocus"],
                         ["Level/Focus 1", "Level/Focus 2", "Level/Focus 3"])
        cameras = {c["name"]: c for c in level["children"] if c.get("name", "").startswith("Focus")}
        follows = [c["components"][0]["fields"].get("follow") for c in cameras.values()]
        self.assertEqual(follows, ["Level/Finish Camera Target"] * 2 + [None])
        # A group of two gates lists both in its checker, by their paths in the level.
        group = groups["Gates and Pickups"]["children"][0]
        checker = group["children"][-1]["components"][1]["fields"]["gates"]
        self.assertEqual(checker, ["Level/Gates and Pickups/Gate Group 1/Left Gate",
                                   "Level/Gates and Pickups/Gate Group 1/Right Gate"])

    def test_panels_and_focus_cameras_follow_the_finish(self):
        description = copy.deepcopy(SMALL)
        description["finish"]["panels"] = [20, 12, 6]
        scene, _ = self.scene(description)
        level = scene["objects"][0]
        glass = next(c for c in level["children"] if c.get("name") == "Glass, Water and Fans")
        required = [c["overrides"][0]["fields"]["requiredBalls"] for c in glass["children"]]
        self.assertEqual(required, [20, 12, 6])
        # One focus camera following the balls into each panel, one into the machine, and the
        # machine's own.
        self.assertEqual(len(level["components"][0]["fields"]["cameraFocus"]), 5)

    def test_a_bend_onto_a_steep_piece_is_refused(self):
        # A turn onto a steep piece would leave a step in the road at the joint.
        def bend(d):
            d["road"].append({"name": "Steep Bend", "length": 20, "pitch": 6, "yaw": 10})
        self.assertIn("level99.json: road[1].pitch: Steep Bend: a turn must lead onto a nearly "
                      "flat piece", self.refused(bend))

    def test_faults_are_named_by_file_and_place(self):
        cases = [
            ("not JSON", None, "level99.json: line 1:"),
            ("no look", lambda d: d.pop("look"), "level99.json: look: missing"),
            ("a misspelt part", lambda d: d.update(elemnts=[]),
             "level99.json: (top).elemnts: unknown key"),
            ("a colour out of range", lambda d: d["look"].update(road=[2, 0, 0]),
             "level99.json: look.road: expected a colour"),
            ("a piece with no length", lambda d: d["road"][0].pop("length"),
             "level99.json: road[0].length: missing"),
            ("a pitch as text", lambda d: d["road"][0].update(pitch="8"),
             "level99.json: road[0].pitch: expected a number, got \"8\""),
            ("an unknown key", lambda d: d["road"][0].update(lenght=3),
             "level99.json: road[0].lenght: unknown key"),
            ("two pieces of one name", lambda d: d["road"].append(dict(d["road"][0])),
             "level99.json: road[1].name: \"Road\" is already a piece"),
            ("a wall gap past the piece's end",
             lambda d: d["road"][0].update(gaps={"Left": [[90, 120]]}),
             "level99.json: road[0].gaps.Left[0]: expected [from, to] in order"),
            ("an element on no piece", lambda d: d["elements"][0].update(on="Road 9"),
             "level99.json: elements[0].on: no road piece named \"Road 9\""),
            ("an element past the piece", lambda d: d["elements"][0].update(at=130),
             "level99.json: elements[0].at: 130 is outside 0 to 100"),
            ("an element off the road", lambda d: d["elements"][0].update(x=5),
             "level99.json: elements[0].x: 5 is outside -4 to 4"),
            ("a gate with a bad label", lambda d: d["elements"][0].update(gates=["+5", "*2"]),
             "level99.json: elements[0].gates[1]: expected a gate like"),
            ("a product beyond ten", lambda d: d["elements"][0].update(gates=["+5", "x12"]),
             "level99.json: elements[0].gates[1]: x12: a gate's factor must be from 1 to 10"),
            ("a division by zero", lambda d: d["elements"][0].update(gates=["1/0", "x2"]),
             "level99.json: elements[0].gates[0]: 1/0: a gate's factor must be from 1 to 10"),
            ("more balls than the glass ball holds",
             lambda d: d["elements"][0].update(gates=["+500", "x2"]),
             "level99.json: elements[0].gates[0]: +500: a gate's factor must be from 1 to 400"),
            ("one gate alone", lambda d: d["elements"][0].update(gates=["+5"]),
             "level99.json: elements[0].gates: expected two or three gates"),
            ("an element of two kinds", lambda d: d["elements"][0].update(coins=3),
             "level99.json: elements[0]: expected exactly one of"),
            ("a key the element does not take", lambda d: d["elements"][0].update(width=3),
             "level99.json: elements[0].width: unknown key"),
            ("coins running off the piece",
             lambda d: d["elements"].append({"coins": 10, "on": "Road", "at": 95}),
             "level99.json: elements[1].coins: the line of coins runs off the end of Road"),
            ("a spawner of a missing template",
             lambda d: d["elements"].append({"spawner": {"template": "templates/none.json"},
                                             "on": "Road", "at": 50}),
             "level99.json: elements[1].spawner.template: no template"),
            ("no panels", lambda d: d["finish"].update(panels=[]),
             "level99.json: finish.panels: expected one to three"),
            ("four panels", lambda d: d["finish"].update(panels=[9, 8, 7, 6]),
             "level99.json: finish.panels: expected one to three"),
            ("a panel of one ball", lambda d: d["finish"].update(panels=[1]),
             "level99.json: finish.panels[0]: requiredBalls must be a whole number of 2"),
        ]
        for name, change, expected in cases:
            with self.subTest(name):
                if change is None:
                    with self.assertRaises(make_level.DescriptionError) as raised:
                        self.scene("{ not json")
                    message = str(raised.exception)
                else:
                    message = self.refused(change)
                self.assertIn(expected, message)

    def test_a_group_whose_triggers_one_ball_can_touch_two_of_is_refused(self):
        shipped = make_level.GATES_OF_TWO
        try:
            make_level.GATES_OF_TWO = {"Left": -1.2, "Right": 1.2}
            message = self.refused(lambda d: None)
        finally:
            make_level.GATES_OF_TWO = shipped
        self.assertIn("level99.json: elements[0].gates: the triggers of the Left and Right gates "
                      "are 0.9 m apart: a 1 m glass ball could touch both", message)
        for gates in (["+5", "x2"], ["+5", "x2", "-3"]):
            with self.subTest(gates=gates):
                description = copy.deepcopy(SMALL)
                description["elements"][0]["gates"] = gates
                self.scene(description)  # the shipped layouts pass

    def test_numbers_the_game_cannot_read_are_refused(self):
        # JSON as Python reads it takes NaN, Infinity and 1e400 as floats, and a long run of
        # digits as an int no float holds: a scene with any of them cannot be loaded.
        small = json.dumps(SMALL)
        huge = "1" + "0" * 400
        cases = [
            ('"pitch": 8', '"pitch": NaN', "road[0].pitch: expected a finite number, got NaN"),
            ('"length": 100', '"length": 1e400', "road[0].length: expected a finite number"),
            ('"at": 30', '"at": -Infinity', "elements[0].at: expected a finite number"),
            ('"ambient": [0.3, 0.3, 0.3]', '"ambient": [0.3, 0.3, 0.3], "yaw": ' + huge,
             "look.light.yaw: expected a finite number"),
            ('"road": [0.7, 0.7, 0.7]', '"road": [0.7, NaN, 0.7]', "look.road: expected a colour"),
            ('"finish"', '"start": [0, NaN, 0], "finish"', "(top).start: expected [x, y, z]"),
            ('"finish"', '"start": [' + huge + ', 0, 0], "finish"', "(top).start: expected"),
            ('"pitch": 8', '"pitch": 8, "gaps": {"Left": [[NaN, 5]]}', "road[0].gaps.Left[0]: "),
            ('"x2"', '"x' + "9" * 400 + '"', "elements[0].gates[1]: expected a gate like"),
        ]
        for old, new, expected in cases:
            with self.subTest(new[:40]):
                self.assertIn(old, small)
                with self.assertRaises(make_level.DescriptionError) as raised:
                    self.scene(small.replace(old, new, 1))
                self.assertIn("level99.json: " + expected, str(raised.exception))

    def test_malformed_descriptions_are_refused_with_the_place_never_a_traceback(self):
        small = json.dumps(SMALL)
        cases = [
            ("gaps as a list", small.replace('"pitch": 8', '"pitch": 8, "gaps": [1]'),
             "road[0].gaps: expected {"),
            ("open as text", small.replace('"pitch": 8', '"pitch": 8, "open": "no"'),
             "road[0].open: expected true or false"),
            ("a spawner outside assets",
             small.replace('"elements": [', '"elements": [{"spawner": {"template": '
                                            '"../tools/make_level.py"}, "on": "Road", "at": 50}, '),
             "elements[0].spawner.template: no template"),
            ("nested past Python's limit", "[" * 100000 + "]" * 100000, "(top): nested too deeply"),
            ("not UTF-8", b'{"notes": "\xff"}', "byte 11: not UTF-8 text"),
        ]
        for name, text, expected in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "level99.json")
                with open(path, "wb") as f:
                    f.write(text if isinstance(text, bytes) else text.encode("utf-8"))
                with self.assertRaises(make_level.DescriptionError) as raised:
                    make_level.Level(path).scene()
                self.assertIn("level99.json: " + expected, str(raised.exception))

    def test_the_command_line_reports_files_it_cannot_read_in_one_line(self):
        with tempfile.TemporaryDirectory() as folder:
            for path, expected in ((os.path.join(folder, "missing.json"), "No such file"),
                                   (folder, "Is a directory")):
                with self.subTest(expected):
                    errors = io.StringIO()
                    with contextlib.redirect_stderr(errors):
                        self.assertEqual(make_level.main(["--check", path]), 1)
                    self.assertEqual(errors.getvalue().count("\n"), 1, errors.getvalue())
                    self.assertIn(": (file): cannot be read: " + expected, errors.getvalue())


if __name__ == "__main__":
    unittest.main()
