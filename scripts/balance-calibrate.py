#!/usr/bin/python3
"""Fits the per-level difficulty curve to the balance targets by playing, one level after another.

balance-calibrate.py [--from N] [--to M] [--seeds S] [--naive-seeds S] [--jobs J] [--sim PATH]

Every block deals its kind's HASAR times the level's `difficulty` (data/tuning/LevelScriptable.json),
so the curve is the one number per level the designer turns; the block kinds, the tables, the coin
curve and every price stay as authored. Levels are fitted in order: each seed of the careful bot
(and of the naive one) keeps its save at the start of the level, the level is played from those
saves with a candidate difficulty, and the candidate is moved (by factors, then by halving the
gap) until the careful seeds' median drops fall in the aim of the level's type
(data/balance/calibration.json) and every careful seed wins it. The naive seeds play along, so the
saves stay those of both strategies; up to --naive-cap-to (the levels the Balance tests play) no
naive seed may take more than naiveMostDrops either, past it their drops are reported, not fitted
(a naive player's worst levels there come from the board it builds more than from the level). The saves after the chosen play carry on to the next level, so a level is fitted
to the boards the levels before it really leave. Entries past --to keep their shape, scaled like
the last fitted one. The data file is rewritten as it goes; stop it at any time.
Give it a copy of the runner (--sim) if you build while it runs.
"""
import argparse
import concurrent.futures
import json
import math
import os
import re
import shutil
import sys
import statistics
import struct
import subprocess
import tempfile
from collections import OrderedDict

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS_JSON = os.path.join(HERE, "data", "tuning", "LevelScriptable.json")
CALIBRATION_JSON = os.path.join(HERE, "data", "balance", "calibration.json")


def read_asset():
    with open(LEVELS_JSON, encoding="utf-8") as f:
        return json.load(f, object_pairs_hook=OrderedDict)


def float_text(v):
    """A number as the tools write it (game/tuning/tuning_file.cpp), so a fitted curve is a diff
    of the entries that moved: the fewest digits that read back as the same 32-bit float, fixed
    unless the exponent form is shorter, a ".0" on a whole number."""
    f = struct.unpack("f", struct.pack("f", v))[0]
    for digits in range(1, 10):
        sci = "%.*e" % (digits - 1, f)
        if struct.unpack("f", struct.pack("f", float(sci)))[0] == f:
            break
    mantissa, exponent = sci.split("e")
    exponent = int(exponent)
    sci = mantissa + "e" + ("-" if exponent < 0 else "+") + "%02d" % abs(exponent)
    fixed = "%.*f" % (max(0, digits - 1 - exponent), f)
    text = fixed if len(fixed) <= len(sci) else sci
    return text if any(c in text for c in ".eE") else text + ".0"


class ToolSpelling(json.JSONEncoder):
    def iterencode(self, o, _one_shot=False):
        # json's own float spelling differs from the tools'; floats are written through float_text.
        return json.encoder._make_iterencode(
            {}, self.default, json.encoder.py_encode_basestring, self.indent, float_text,
            self.key_separator, self.item_separator, self.sort_keys, self.skipkeys, _one_shot)(o, 0)


def write_asset(asset):
    with open(LEVELS_JSON, "w", encoding="utf-8") as f:
        f.write(json.dumps(asset, indent=2, ensure_ascii=False, cls=ToolSpelling) + "\n")


class RunnerError(Exception):
    """The runner failed for another reason than a level not won: a fitted number means nothing then."""


def run_bot(sim, data_dir, strategy, seed, levels, report, what):
    """One bot run; a runner that fails other than by a level not won (exit 1 with its report
    saying so) is a RunnerError naming `what` and the runner's own words."""
    done = subprocess.run([sim, "--data-dir", data_dir, "--bot", strategy, "--levels", str(levels), "--seed", str(seed),
                           "--report", report], check=False, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          text=True)
    said = done.stderr.strip().splitlines()
    if done.returncode == 0 or (done.returncode == 1 and said and re.search(r"was not won in \d+ drops$", said[-1])):
        return
    raise RunnerError(f"{what}, {strategy} seed {seed}: the runner {sim} exited with {done.returncode}"
                      + (": " + said[-1] if said else " and said nothing"))


def play_one(sim, save, out, strategy, seed, level):
    """Plays one level from `save` into a copy `out`; answers its report row (None: not won)."""
    shutil.rmtree(out, ignore_errors=True)
    shutil.copytree(save, out)
    report = out + ".json"
    run_bot(sim, out, strategy, seed, 1, report, f"level {level}")
    try:
        with open(report, encoding="utf-8") as f:
            r = json.load(f)
    except (OSError, ValueError) as e:
        raise RunnerError(f"level {level}, {strategy} seed {seed}: the runner's report {report} cannot be read ({e})")
    rows = r.get("levels", [])
    return rows[0] if rows and r.get("completed") else None


def start_saves(sim, work, players, first):
    """A save at level `first` for every player: fresh installs played up to it."""
    saves = {}
    def prepare(p):
        strategy, seed = p
        d = os.path.join(work, f"{strategy}-{seed}")
        shutil.rmtree(d, ignore_errors=True)
        if first > 1:
            run_bot(sim, d, strategy, seed, first - 1, os.devnull, f"the levels before {first}")
        else:
            os.makedirs(d, exist_ok=True)
        return p, d
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(players)) as pool:
        for p, d in pool.map(prepare, players):
            saves[p] = d
    return saves


def aim_of(level_type, aims):
    return {"Boss": aims["bossMedianDrops"], "Hard": aims["hardMedianDrops"]}.get(level_type, aims["medianDrops"])


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--from", dest="first", type=int, default=4)
    ap.add_argument("--to", dest="last", type=int, default=300)
    ap.add_argument("--seeds", type=int, default=4)
    ap.add_argument("--naive-seeds", type=int, default=2)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--tries", type=int, default=7, help="plays of a level at most")
    ap.add_argument("--verbose", action="store_true", help="print every try")
    ap.add_argument("--keep", action="store_true", help="keep the saves (their folder is printed)")
    ap.add_argument("--naive-cap-to", type=int, default=60,
                    help="up to this level the naive seeds' drops are held to naiveMostDrops too")
    ap.add_argument("--sim", default=os.path.join(HERE, "build", "app", "shavings-sim", "shavings-sim"))
    args = ap.parse_args()
    if not (os.path.isfile(args.sim) and os.access(args.sim, os.X_OK)):
        sys.exit(f"balance-calibrate.py: no runner at {args.sim} (build shavings-sim, or name one with --sim)")
    with open(CALIBRATION_JSON, encoding="utf-8") as f:
        aims = json.load(f)
    work = tempfile.mkdtemp(prefix="calibrate-")
    players = [("careful", s) for s in range(1, args.seeds + 1)] + [("naive", s) for s in range(1, args.naive_seeds + 1)]
    try:
        saves = start_saves(args.sim, work, players, args.first)
    except RunnerError as e:
        sys.exit(f"balance-calibrate.py: {e}; nothing was fitted (saves in {work})")
    scale = 1.0
    for level in range(args.first, args.last + 1):
        asset = read_asset()
        with open(LEVELS_JSON, encoding="utf-8") as f:
            as_it_was = f.read()  # put back whole if the runner fails on this level
        curve = asset["difficulty"]["list"]
        start = curve[level - 1]
        low, high = None, None  # difficulties known too easy / too hard
        low_outs, low_median = None, None
        # The level before moved by `scale`: the boards it left are that much stronger or weaker
        # against the curve, so this one starts moved alike.
        d = start * scale
        best = None
        for attempt in range(args.tries):
            curve[level - 1] = float("%.5g" % d)
            write_asset(asset)
            outs = {p: os.path.join(work, f"try-{p[0]}-{p[1]}") for p in players}
            with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
                try:
                    rows = dict(zip(players, pool.map(
                        lambda p: play_one(args.sim, saves[p], outs[p], p[0], p[1], level), players)))
                except (RunnerError, OSError) as e:
                    with open(LEVELS_JSON, "w", encoding="utf-8") as f:
                        f.write(as_it_was)
                    sys.exit(f"balance-calibrate.py: {e}; stopped, level {level} kept at {start:.5g} "
                             f"(saves in {work})")
            careful = [r for p, r in rows.items() if p[0] == "careful"]
            naive = [r for p, r in rows.items() if p[0] == "naive"]
            level_type = next((r["type"] for r in rows.values() if r), "Normal")
            lo, hi = aim_of(level_type, aims)
            median = statistics.median([r["drops"] if r else 99 for r in careful])
            # A careful seed that cannot win at all is too hard whatever the median; the naive
            # player's and single seeds' worst cases are reported, not fitted: they come from the
            # board a strategy builds more than from the level.
            too_many = any(r is None for r in careful)
            if level <= args.naive_cap_to:
                too_many = too_many or any(r is None or r["drops"] > aims["naiveMostDrops"] for r in naive)
            fits = lo <= median <= hi and not too_many
            if args.verbose:
                print(f"  level {level} at {d:.5g}: careful {[r['drops'] if r else None for r in careful]}, "
                      f"naive {[r['drops'] if r else None for r in naive]}", flush=True)
            if fits or best is None or (not too_many and abs(median - (lo + hi) / 2) < best[0]):
                best = (abs(median - (lo + hi) / 2) if not too_many else 99, d, dict(outs), median)
            if fits or level <= aims["wonAtOnceThrough"]:
                break
            if too_many or median > hi:
                high = d
            else:
                low, low_outs, low_median = d, dict(outs), median
            d = math.sqrt(low * high) if low and high else (d * 1.6 if high is None else d / 1.6)
            # Keep each try's saves apart from the next try's.
            for p, o in outs.items():
                keep = o + f"-{attempt}"
                shutil.rmtree(keep, ignore_errors=True)
                os.rename(o, keep)
                if best[2][p] == o:
                    best[2][p] = keep
                if low_outs and low_outs.get(p) == o:
                    low_outs[p] = keep
        _, d, outs, median = best
        # Nothing fitted: the hardest level still won at once sits nearest the aim (the next try up
        # already took too many), so the curve keeps climbing with the boards.
        if not (aim_of(level_type, aims)[0] <= median <= aim_of(level_type, aims)[1]) and low and best[0] >= 1.5:
            d, outs, median = low, low_outs, low_median
        curve[level - 1] = float("%.5g" % d)
        scale = d / start if start > 0 else 1.0
        write_asset(asset)
        for p in players:
            final = os.path.join(work, f"{p[0]}-{p[1]}")
            if outs[p] != final:
                shutil.rmtree(final, ignore_errors=True)
                shutil.copytree(outs[p], final)
            saves[p] = final
        print(f"level {level}: difficulty {start:.5g} -> {d:.5g}, careful median {median}", flush=True)
    # The continuation past the fitted levels keeps its shape.
    asset = read_asset()
    curve = asset["difficulty"]["list"]
    for i in range(args.last, len(curve)):
        curve[i] = float("%.5g" % (curve[i] * scale))
    write_asset(asset)
    if args.keep:
        print(f"saves kept in {work}")
    else:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
