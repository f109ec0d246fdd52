#!/usr/bin/python3
"""Fits the strength targets so that the careful player needs the drops each level type asks.

balance-calibrate.py [--seeds N] [--levels N] [--rounds R] [--jobs J] [--work DIR] [--sim PATH]

Plays seeds 1-N of the careful bot from a fresh install and, front to back, moves the strength
target of each level whose median drops over the seeds fall outside its type's window
(data/balance/calibration.json): too few, and the target rises towards the median board strength
at the level's first drop over the type's aim (below 1: the first drop falls short); too many, or
a seed that cannot win it, and it eases. A target moves every level after it, so a round fits a
window of levels from the first one it moves and the next round plays again from there. The
result is written into data/tuning/LevelScriptable.json's strengthTargets (plain data,
reviewable in the diff).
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
    window = int(calibration["levelsPerRound"])
    windows = calibration["medianDrops"]

    # What each level's target was found too easy (low) and too hard (high) at: once both are
    # known the next try is between them, so a level settles instead of swinging.
    low, high = {}, {}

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
        # A target moves the levels after it: only a window of levels from the first one moved is
        # fitted in a round, the rest waits for the board those moves make.
        moved_at = None
        for level in range(first, min(args.levels, last, len(targets)) + 1):
            if moved_at is not None and level >= moved_at + window:
                break
            if level not in drops:
                break
            played = drops[level]
            fewest, most = windows.get(types[level], windows["Normal"])
            now = targets[level - 1]
            if len(played) < len(reports) or statistics.median(played) > most:
                # Some seeds never got past it, or most needed too many drops: ease it, and leave
                # the levels behind it for the next round.
                high[level] = now
                below = low.get(level, 0)
                targets[level - 1] = round((below * now) ** 0.5 if below > 0 else now * float(calibration["ease"]), 1)
                break
            if statistics.median(played) >= fewest:
                continue
            low[level] = now
            wanted = float(calibration["mostRaise"])
            if level in ratios:
                wanted = min(wanted, max(statistics.median(ratios[level]) / float(aims.get(types[level], aims["Normal"])),
                                         float(calibration["leastRaise"])))
            above = high.get(level, 0)
            targets[level - 1] = round((above * now) ** 0.5 if above > now else now * wanted, 1)
            moved_at = level if moved_at is None else moved_at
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
