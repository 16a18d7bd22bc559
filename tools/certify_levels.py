#!/usr/bin/env python3
"""Makes the levels after the hand-made dozen and certifies them with the autopilot: a level is
kept only if the autopilot wins it from a fresh save with every seed (the game's own default seed
among them, the one a plain `orbel --autoplay` plays with) and a plainly wrong player
(always the leftmost gate, `orbel --autoplay-gates leftmost`) loses it, so that its gate choices
matter. A refused level is made again from the maker's next seed; the certifier says which it
refused and why.

    tools/certify_levels.py [--levels 13-48] [--seeds 5489,1,2] [--orbel PATH] [-j N]
        makes and certifies the levels (descriptions in assets/levels, scenes and skies by
        tools/make_level.py), plays the hand-made ones for the table too, and writes the table of
        every level into docs/levels.md and the difficulty curve into docs/difficulty.png
    tools/certify_levels.py --check --levels 13,30,48 --seeds 5489
        plays the committed levels as they are and exits 1 if one is not certified
    tools/certify_levels.py --whole-list [--seeds 5489,1,2]
        plays the whole list in order from a fresh save (orbel --no-render --autoplay --levels
        COUNT) with each seed and exits 1 unless every level is won at the first try

Level N (from 13) is made at difficulty (N - 13) / 35 from the maker's seeds N * 1000 on.
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import best_paths  # noqa: E402
import level_maker  # noqa: E402
import make_level  # noqa: E402

ROOT = make_level.ROOT
FIRST_MADE = 13
LAST_MADE = 48
DOCS = os.path.join(ROOT, "docs", "levels.md")
PICTURE = os.path.join(ROOT, "docs", "difficulty.png")
TABLE_BEGIN = "<!-- the certifier's table: tools/certify_levels.py writes it -->"
TABLE_END = "<!-- end of the certifier's table -->"
# A level that no seed certifies within this many tries stops the certifier.
CERTIFY_TRIES = 40
# The least margin a level keeps: the balls the autopilot brings over the first panel's count.
LEAST_MARGIN = 1.1
# The seed the game plays with when none is given (app/command_line.h): what a plain
# `orbel --autoplay` plays must be among what is certified.
GAME_SEED = 5489
SEEDS = f"{GAME_SEED},1,2"


def difficulty_of(number):
    return round((number - FIRST_MADE) / (LAST_MADE - FIRST_MADE), 3)


def scene_name(number):
    return f"level{number:02d}"


def description_path(number):
    return os.path.join(make_level.LEVELS, scene_name(number) + ".json")


def play(orbel, number, seed, gates="best", levels=1, data=None):
    """One autopilot run from a fresh save (or the save in `data`), starting at level `number`
    (0: the saved one): the report's levels."""
    with tempfile.TemporaryDirectory(prefix="orbel-certify-") as folder:
        report = os.path.join(folder, "report.json")
        command = [orbel, "--no-render", "--fixed-dt", "--autoplay", "--autoplay-gates", gates,
                   "--levels", str(levels), "--seed", str(seed), "--data-dir",
                   data or os.path.join(folder, "data"), "--report", report,
                   "--log-level", "error"]
        if number:
            command += ["--level", str(number)]
        run = subprocess.run(command, capture_output=True, text=True, timeout=120 * levels)
        if run.returncode != 0 or not os.path.exists(report):
            raise RuntimeError(f"{' '.join(command)} ended with {run.returncode}: "
                               f"{run.stderr.strip()[-500:]}")
        with open(report, encoding="utf-8") as f:
            return json.load(f)["levels"]


def facts_of(number):
    """Best path, leftmost path and panels from the level's scene."""
    objects = best_paths.scene_objects(scene_name(number))
    return {"best": best_paths.path(objects),
            "leftmost": best_paths.path(objects, best_paths.leftmost_gate),
            "panels": best_paths.required_balls(objects)}


def certify(orbel, number, seeds):
    """Plays level `number` with each seed and once always taking the leftmost gate: the runs
    and the reason it is refused (None if certified)."""
    runs = [play(orbel, number, seed)[0] for seed in seeds]
    wrong = play(orbel, number, seeds[0], "leftmost")[0]
    facts = facts_of(number)
    needed = facts["panels"][0]
    reason = None
    for seed, run in zip(seeds, runs):
        if run["result"] != "won":
            reason = (f"the autopilot's run with seed {seed} ended {run['result']}, carrying "
                      f"{run['balls']} balls (the first panel needs {needed})")
            break
    if reason is None and min(run["balls"] for run in runs) < needed * LEAST_MARGIN:
        reason = (f"the autopilot brought {min(run['balls'] for run in runs)} balls for the "
                  f"panel's {needed}: under {LEAST_MARGIN:g} times, a single slip loses it")
    if reason is None and wrong["result"] == "won":
        reason = f"always the leftmost gate won it too, bringing {wrong['balls']} balls"
    return {"number": number, "runs": runs, "wrong": wrong, **facts}, reason


def make_and_certify(orbel, number, seeds, log, seed=None, refused=()):
    """Makes level `number` from the maker's seeds (from `seed` on, else its first) until one is
    certified; `refused` lists the seeds refused before."""
    difficulty = difficulty_of(number)
    seed = number * 1000 if seed is None else seed
    refused = list(refused)
    for _ in range(CERTIFY_TRIES):
        made_refusals = []
        text, facts = level_maker.make(seed, difficulty, made_refusals)
        refused += [(s, f"the maker refused it: {why}") for s, why in made_refusals]
        path = description_path(number)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        for target, data in make_level.outputs(path).items():
            make_level.write(target, data)
        record, reason = certify(orbel, number, seeds)
        if reason is None:
            record.update(seed=facts["seed"], difficulty=difficulty, refused=refused)
            log(f"level {number}: seed {facts['seed']} certified after {len(refused)} refused")
            return record
        log(f"level {number}: seed {facts['seed']} refused: {reason}")
        refused.append((facts["seed"], reason))
        seed = facts["seed"] + 1
    raise RuntimeError(f"level {number}: no seed certified in {CERTIFY_TRIES} tries")


def margin(record):
    return min(run["balls"] for run in record["runs"]) / record["panels"][0]


def median_seconds(record):
    seconds = sorted(run["seconds"] for run in record["runs"])
    return seconds[len(seconds) // 2]


def table(records, seeds):
    lines = [TABLE_BEGIN, "",
             f"| Level | Made from | Best path | Leftmost gates | Panels' `requiredBalls` | "
             f"Autopilot | Brought (seeds {', '.join(map(str, seeds))}) | Margin | "
             f"Leftmost gates' run |",
             "|---|---|---|---|---|---|---|---|---|"]
    for r in records:
        made = (f"seed {r['seed']}, difficulty {r['difficulty']:g}" if "seed" in r else "by hand")
        brought = ", ".join(str(run["balls"]) for run in r["runs"])
        results = {run["result"] for run in r["runs"]}
        lines.append(
            f"| {r['number']:02d} | {made} | {r['best']} | {r['leftmost']} | "
            f"{', '.join(map(str, r['panels']))} | {median_seconds(r):.1f} s, "
            f"{'/'.join(sorted(results))} | {brought} | {margin(r):.2f} | "
            f"{r['wrong']['result']}, {r['wrong']['balls']} |")
    refusals = [(r["number"], seed, why) for r in records for seed, why in r.get("refused", [])]
    lines += ["", f"Seeds refused on the way ({len(refusals)}):", ""]
    lines += [f"- level {n:02d}, seed {seed}: {why}" for n, seed, why in refusals] or ["- none"]
    lines += ["", TABLE_END]
    return "\n".join(lines)


def write_docs(records, seeds):
    with open(DOCS, encoding="utf-8") as f:
        text = f.read()
    block = table(records, seeds)
    if TABLE_BEGIN in text:
        text = re.sub(re.escape(TABLE_BEGIN) + ".*?" + re.escape(TABLE_END), lambda _: block,
                      text, flags=re.S)
    else:
        text = text.rstrip("\n") + "\n\n" + block + "\n"
    with open(DOCS, "w", encoding="utf-8") as f:
        f.write(text)


DEBIAN_PACKAGES = "/usr/lib/python3/dist-packages"
MARGIN_SCALE = 1.9


def importable_matplotlib():
    try:
        import matplotlib  # noqa: F401
        return True
    except ImportError:
        pass
    # A Python of its own (a virtual environment, pyenv) does not see Debian's packages by itself.
    if os.path.isdir(DEBIAN_PACKAGES) and DEBIAN_PACKAGES not in sys.path:
        sys.path.append(DEBIAN_PACKAGES)
        return importable_matplotlib()
    return False


def ensure_matplotlib():
    """matplotlib, from Debian's python3-matplotlib, installed when missing."""
    if importable_matplotlib():
        return True
    command = ["apt-get", "install", "-y", "--no-install-recommends", "python3-matplotlib"]
    if os.geteuid() != 0:
        command = ["sudo"] + command
    print("installing python3-matplotlib for the picture: " + " ".join(command))
    if subprocess.run(command).returncode != 0 or not importable_matplotlib():
        print("could not install python3-matplotlib: no picture drawn", file=sys.stderr)
        return False
    return True


def draw(records):
    """The difficulty curve: each level's margin and the autopilot's time."""
    if not ensure_matplotlib():
        return
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    numbers = [r["number"] for r in records]
    margins = [margin(r) for r in records]
    seconds = [median_seconds(r) for r in records]
    made = [r["number"] >= FIRST_MADE for r in records]
    figure, (top, bottom) = plt.subplots(2, 1, figsize=(10, 6.5), sharex=True)
    # The first level is a lesson whose panel almost any run breaks: its margin stands over the
    # top of the scale, marked with its value.
    shown = [min(g, MARGIN_SCALE) for g in margins]
    top.plot(numbers, shown, color="#1f6fb4", marker="o", markersize=4, linewidth=1.2,
             label="made and certified")
    top.scatter([n for n, m in zip(numbers, made) if not m],
                [g for g, m in zip(shown, made) if not m], color="#e08a1e", zorder=3,
                label="made by hand")
    for n, g in zip(numbers, margins):
        if g > MARGIN_SCALE:
            top.annotate(f"{g:.1f}", (n, MARGIN_SCALE), textcoords="offset points",
                         xytext=(6, -10), fontsize=8)
    top.set_ylim(0.9, MARGIN_SCALE + 0.05)
    top.plot([FIRST_MADE, LAST_MADE], [1.6, 1.15], color="#888888", linestyle="--",
             label="the level guide's aim: 1.6 to 1.15")
    top.axhline(1.0, color="#c0392b", linewidth=0.8, label="no margin: the panel holds")
    top.set_ylabel("margin (balls brought /\nfirst panel's count)")
    top.legend(loc="upper right", fontsize=8)
    top.grid(alpha=0.3)
    bottom.bar(numbers, seconds, color=["#3a9b5c" if m else "#e08a1e" for m in made])
    bottom.set_ylabel("autopilot's time to\nthe result (s)")
    bottom.set_xlabel("level")
    bottom.grid(alpha=0.3, axis="y")
    bottom.set_xticks(range(1, max(numbers) + 1, 2 if len(numbers) > 24 else 1))
    figure.suptitle("Orbel's levels: margin and time, by level")
    figure.tight_layout()
    figure.savefig(PICTURE, dpi=90, metadata={"Software": None})
    print(f"wrote {os.path.relpath(PICTURE, ROOT)}")


def numbers_of(text):
    numbers = []
    for part in text.split(","):
        low, _, high = part.partition("-")
        numbers += range(int(low), int(high or low) + 1)
    return numbers


def play_whole_list(orbel, seed):
    """The whole list from a fresh save, then one level more from the save it left (the first
    level again, numbered on): each level played, and the numbers of the levels not won at the
    first try or not the scene the list has there."""
    scenes = best_paths.level_scenes()
    count = len(scenes)
    with tempfile.TemporaryDirectory(prefix="orbel-whole-list-") as data:
        levels = play(orbel, 0, seed, levels=count, data=data)
        levels += play(orbel, 0, seed, levels=1, data=data)
    # A level lost is played again before the list goes on: the first try of each counts.
    first_tries = {}
    for level in levels:
        first_tries.setdefault(level["number"], level)
    failed = [n for n in range(1, count + 2) if n not in first_tries
              or first_tries[n]["result"] != "won"
              or first_tries[n]["scene"] != scenes[(n - 1) % count]]
    return levels, failed, count


def whole_list(orbel, seeds):
    failures = 0
    for seed in seeds:
        levels, failed, count = play_whole_list(orbel, seed)
        for level in levels:
            print(f"seed {seed}: level {level['number']:2d} {level['scene']}: {level['result']}, "
                  f"{level['balls']} balls, {level['seconds']:.1f} s")
        print(f"seed {seed}: {len(levels)} levels played ({count} in the list, then the first "
              f"again from the save): " +
              (f"not won at the first try: {', '.join(map(str, failed))}" if failed
               else "every one won at the first try, in order"))
        failures += bool(failed)
    return 1 if failures else 0


def certify_in_the_list(orbel, records, seeds, log):
    """The made levels played in the whole list from a fresh save with each seed: each starts
    there after all the levels before it, with the game's random numbers and the autopilot's
    pauses where they have got to. A made level not won at the first try there is made again from
    its next seed, and the list played again."""
    by_number = {r["number"]: r for r in records}
    for _ in range(CERTIFY_TRIES):
        failed = sorted({n for seed in seeds for n in play_whole_list(orbel, seed)[1]})
        made = [n for n in failed if n in by_number and n >= FIRST_MADE]
        if not made:
            if failed:
                log(f"the whole list: levels made by hand not won at the first try: {failed}")
            return [by_number[r["number"]] for r in records]
        for n in made:
            old = by_number[n]
            reason = (f"lost in the whole list's run from a fresh save, where it comes after "
                      f"{n - 1} levels")
            log(f"level {n}: seed {old['seed']} refused: {reason}")
            by_number[n] = make_and_certify(orbel, n, seeds, log, old["seed"] + 1,
                                            old["refused"] + [(old["seed"], reason)])
    raise RuntimeError(f"the whole list: no made levels won in order in {CERTIFY_TRIES} tries")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--levels", default=f"1-{LAST_MADE}")
    parser.add_argument("--seeds", default=SEEDS)
    parser.add_argument("--orbel", default=os.path.join(ROOT, "build", "release", "app", "orbel"))
    parser.add_argument("-j", type=int, default=6)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--whole-list", action="store_true")
    args = parser.parse_args(argv)
    seeds = [int(s) for s in args.seeds.split(",")]
    numbers = numbers_of(args.levels)
    if args.whole_list:
        return whole_list(args.orbel, seeds)

    def log(line):
        print(line, flush=True)

    def one(number):
        if args.check:
            record, reason = certify(args.orbel, number, seeds)
            log(f"level {number}: " + (f"refused: {reason}" if reason else
                                      f"certified, margin {margin(record):.2f}"))
            return record, reason
        if number < FIRST_MADE:
            return certify(args.orbel, number, seeds)[0], None
        return make_and_certify(args.orbel, number, seeds, log), None

    with concurrent.futures.ThreadPoolExecutor(args.j) as pool:
        results = list(pool.map(one, numbers))
    if args.check:
        return 1 if any(reason for _, reason in results) else 0
    records = [record for record, _ in results]
    if numbers == list(range(1, LAST_MADE + 1)):
        records = certify_in_the_list(args.orbel, records, seeds, log)
    write_docs(records, seeds)
    draw(records)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
