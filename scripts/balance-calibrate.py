#!/usr/bin/python3
"""Fits the strength targets to what the careful player brings to each level's first drop.

balance-calibrate.py [--seeds N] [--levels N] [--rounds R] [--jobs J] [--work DIR] [--sim PATH]

Plays seeds 1-N of the careful bot from a fresh install, takes the median over seeds of each
level's board_strength / strength_need at the first drop, and moves that level's strength target
so that median is the level type's aim (data/balance/calibration.json: board per need by level
type, below 1 where the first drop should fall short; the first level fitted; the damping). A target only moves the levels after
it, so a few rounds settle the curve from the front; the result is written into
data/tuning/LevelScriptable.json's strengthTargets (plain data, reviewable in the diff).
"""
import argparse
import concurrent.futures
import json
import os
import statistics
import subprocess
import shutil

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS_JSON = os.path.join(HERE, "data", "tuning", "LevelScriptable.json")
CALIBRATION_JSON = os.path.join(HERE, "data", "balance", "calibration.json")


def play(sim, seed, levels, work):
    save = os.path.join(work, f"save-{seed}")
    report = os.path.join(work, f"careful-{seed}.json")
    subprocess.run([sim, "--data-dir", save, "--bot", "careful", "--levels", str(levels), "--seed", str(seed),
                    "--report", report], check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(report, encoding="utf-8") as f:
        return json.load(f)


def play_all(sim, seeds, levels, jobs, work):
    for seed in range(1, seeds + 1):
        shutil.rmtree(os.path.join(work, f"save-{seed}"), ignore_errors=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(lambda s: play(sim, s, levels, work), range(1, seeds + 1)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seeds", type=int, default=10)
    parser.add_argument("--levels", type=int, default=60)
    parser.add_argument("--rounds", type=int, default=4)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--work", default=os.path.join(HERE, "build", "balance", "calibrate"),
                        help="the saves and the last round's reports")
    parser.add_argument("--sim", default=os.path.join(HERE, "build", "app", "shavings-sim", "shavings-sim"))
    args = parser.parse_args()
    with open(CALIBRATION_JSON, encoding="utf-8") as f:
        calibration = json.load(f)
    aims = calibration["boardPerNeedByType"]
    first = int(calibration["firstLevel"])
    last = int(calibration["lastLevel"])
    damping = float(calibration["damping"])
    limits = calibration["medianDrops"]

    for round_no in range(1, args.rounds + 1):
        with open(LEVELS_JSON, encoding="utf-8") as f:
            asset = json.load(f)
        targets = asset["strengthTargets"]["list"]
        os.makedirs(args.work, exist_ok=True)
        reports = play_all(args.sim, args.seeds, args.levels, args.jobs, args.work)
        ratios, types, drops = {}, {}, {}
        for r in reports:
            for row in r.get("levels", []):
                need, board = row.get("strength_need", 0), row.get("board_strength", 0)
                if need > 0 and board > 0:
                    ratios.setdefault(row["level"], []).append(board / need)
                    types[row["level"]] = row["type"]
                drops.setdefault(row["level"], []).append(row["drops"])
        for level in range(first, min(args.levels, last, len(targets)) + 1):
            if level not in ratios:
                continue
            played = drops.get(level, [])
            if len(played) < len(reports) or statistics.median(played) > limits["most"]:
                # Some seeds never got past it, or most needed too many drops: the board cannot
                # grow that far (a full board grows by upgrades only). Ease it, and leave the
                # levels behind it for the next round.
                targets[level - 1] = round(targets[level - 1] * float(calibration["ease"]), 1)
                break
            if statistics.median(played) >= limits["fewest"]:
                continue
            wanted = statistics.median(ratios[level]) / float(aims.get(types[level], aims["Normal"]))
            # The need is proportional to the level's target: move the target by the ratio, damped.
            targets[level - 1] = round(targets[level - 1] * min(wanted, float(calibration["mostRaise"])) ** damping, 1)
        asset["strengthTargets"]["list"] = targets
        with open(LEVELS_JSON, "w", encoding="utf-8") as f:
            json.dump(asset, f, indent=2, ensure_ascii=False)
            f.write("\n")
        bands = []
        for start in range(first, args.levels + 1, 10):
            pooled = [d for lv in range(start, min(start + 10, args.levels + 1)) for d in drops.get(lv, [])]
            if pooled:
                bands.append(f"{start}-{start + 9}: {statistics.median(pooled)}/{max(pooled)}")
        done = sum(1 for r in reports if r.get("completed"))
        print(f"round {round_no}: {done}/{len(reports)} completed; median/worst " + ", ".join(bands), flush=True)


if __name__ == "__main__":
    main()
