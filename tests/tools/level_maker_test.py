#!/usr/bin/env python3
"""The level maker: the same seed and difficulty give the same bytes in any Python process, every
shipped made level is what its seed makes, and the made levels keep the level guide's rules (the
best path and the panels, the leftmost gates losing, every hazard shown alone first)."""
import json
import os
import subprocess
import sys
import unittest

TOOLS = os.path.join(os.path.dirname(__file__), "..", "..", "tools")
sys.path.insert(0, TOOLS)
import best_paths  # noqa: E402
import level_maker  # noqa: E402
import make_level  # noqa: E402

# Kinds of element that a ball must steer round or that change its count: the first of each
# hazard kind in a level stands clear of all of them.
HAZARDS = ("crate", "spikes", "sweeper", "fan", "pool")
ANYTHING = HAZARDS + ("gates", "pickup", "ramp", "chains", "spawner", "platform")
ALONE_WITHIN = 10.0


def made_levels():
    """(path, description) of every description the maker made."""
    found = []
    for path in make_level.descriptions():
        with open(path, encoding="utf-8") as f:
            description = json.load(f)
        if "made" in description:
            found.append((path, description))
    return found


def scene_name(path):
    return os.path.splitext(os.path.basename(path))[0]


class Determinism(unittest.TestCase):
    def made_in_a_process(self, seed, difficulty, hash_seed):
        run = subprocess.run(
            [sys.executable, os.path.join(TOOLS, "level_maker.py"), "--seed", str(seed),
             "--difficulty", str(difficulty)], capture_output=True, check=True,
            env=dict(os.environ, PYTHONHASHSEED=str(hash_seed)))
        return run.stdout

    def test_the_same_seed_and_difficulty_give_the_same_bytes(self):
        first = self.made_in_a_process(27000, 0.4, 1)
        self.assertEqual(first, self.made_in_a_process(27000, 0.4, 2))
        self.assertNotEqual(first, self.made_in_a_process(27000, 0.6, 1))
        self.assertNotEqual(first, self.made_in_a_process(28000, 0.4, 1))

    def test_every_shipped_made_level_is_what_its_seed_and_difficulty_make(self):
        paths = [path for path, _ in made_levels()]
        self.assertGreaterEqual(len(paths), 36)
        self.assertEqual(level_maker.check(paths), [])


class Refusals(unittest.TestCase):
    def test_a_refused_seed_gives_its_reason_and_the_next_seed_is_tried(self):
        refusals = []
        text, facts = level_maker.make(13000, 0.0, refusals)
        self.assertEqual(facts["seed"], 13000 + len(refusals))
        self.assertTrue(refusals, "seed 13000 makes a level whose leftmost gates win")
        self.assertTrue(all(reason for _, reason in refusals))
        self.assertEqual([seed for seed, _ in refusals],
                         list(range(13000, 13000 + len(refusals))))
        self.assertEqual(json.loads(text)["made"]["seed"], facts["seed"])

    def test_a_road_as_bright_as_the_coloured_balls_is_refused(self):
        look = level_maker.palette(level_maker.random.Random(1))
        level_maker.check_palette(look)
        for road, wall in (([0.9, 0.2, 0.2], [0.1, 0.1, 0.4]),  # a red road
                           ([0.5, 0.5, 0.5], [0.52, 0.5, 0.48])):  # walls the road's grey
            with self.subTest(road=road, wall=wall):
                with self.assertRaises(level_maker.Refused):
                    level_maker.check_palette(dict(look, road=road, wall=wall))

    def test_no_seed_at_all_is_a_refusal_that_says_so(self):
        with self.assertRaises(level_maker.Refused) as raised:
            level_maker.make(13000, 0.0, tries=0)
        self.assertIn("no seed", str(raised.exception))


class TheRulesOfMadeLevels(unittest.TestCase):
    def test_the_panels_need_a_rising_share_of_the_best_path_and_the_leftmost_gates_lose(self):
        for path, description in made_levels():
            name = scene_name(path)
            with self.subTest(level=name):
                objects = best_paths.scene_objects(name)
                best = best_paths.path(objects)
                leftmost = best_paths.path(objects, best_paths.leftmost_gate)
                first = description["finish"]["panels"][0]
                share = level_maker.required_share(description["made"]["difficulty"])
                self.assertLessEqual(best, level_maker.MOST_BALLS)
                self.assertEqual(first, round(best * share))
                self.assertLess(leftmost, first)

    def test_every_hazard_is_shown_alone_before_anything_stands_near_one_of_its_kind(self):
        for path, description in made_levels():
            name = scene_name(path)
            elements = description["elements"]
            seen = set()
            for e in elements:
                kind = next(k for k in e if k in make_level.KINDS)
                if kind not in HAZARDS or kind in seen:
                    continue
                seen.add(kind)
                with self.subTest(level=name, first=kind):
                    near = [other for other in elements if other is not e
                            and other["on"] == e["on"]
                            and abs(other["at"] - e["at"]) < ALONE_WITHIN
                            and any(k in other for k in ANYTHING)]
                    self.assertEqual(near, [], f"the first {kind} of {name} is not alone")


if __name__ == "__main__":
    unittest.main()
