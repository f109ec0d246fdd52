#!/usr/bin/python3
"""Tunes the difficulty data towards the balance targets by a greedy search over plain data.

balance-calibrate.py [--rounds R] [--seeds N] [--naive-seeds N] [--jobs J] [--work DIR] [--sim PATH]

Plays seeds 1-N of the careful bot and 1-M of the naive one (60 levels, fresh installs) and scores
the result against data/balance/calibration.json: levels the careful player must win at once,
its most drops on any level, each seed's median drops from a level on and every band of ten
levels' median over all seeds, the boss levels' median window, hard levels taking more drops than
the normal ones of their band, the naive player's most drops. Then, one at a time, it tries a move the score suggests - ease a level some
seed needs too many drops for, raise one every seed wins at once, toughen or soften a boss (its
health in DataOfBoss.json, not its blocks) - and keeps it only if the score falls. A target moves
every level after it, so nothing but playing tells whether a move helps. The data files are
rewritten in place (reviewable in the diff); stop it at any time and keep the best so far.
Give it a copy of the runner (--sim) if you build while it runs.
"""
import argparse
import concurrent.futures
import json
import os
import random
import shutil
import statistics
import subprocess

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS_JSON = os.path.join(HERE, "data", "tuning", "LevelScriptable.json")
BOSS_JSON = os.path.join(HERE, "data", "tuning", "DataOfBoss.json")
CALIBRATION_JSON = os.path.join(HERE, "data", "balance", "calibration.json")
LEVELS = 60


def play(sim, work, strategy, seed):
    save = os.path.join(work, f"save-{strategy}-{seed}")
    shutil.rmtree(save, ignore_errors=True)
    report = os.path.join(work, f"{strategy}-{seed}.json")
    subprocess.run([sim, "--data-dir", save, "--bot", strategy, "--levels", str(LEVELS), "--seed", str(seed),
                    "--report", report], check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        with open(report, encoding="utf-8") as f:
            return strategy, json.load(f)
    except (OSError, ValueError):
        return strategy, {"completed": False, "levels": []}


def score(careful, naive, aims):
    """The distance from the targets (0: all met) and the careful player's drops by level."""
    penalty = 0.0
    by_level = {}
    for r in careful:
        if not r.get("completed"):
            penalty += 200
        for row in r.get("levels", []):
            by_level.setdefault(row["level"], []).append((row["drops"], row["type"]))
    low, high = aims["bossMedianDrops"]
    for level, rows in by_level.items():
        drops = [d for d, _ in rows]
        median = statistics.median(drops)
        if level <= aims["wonAtOnceThrough"] and max(drops) > 1:
            penalty += 50
        if max(drops) > aims["mostDrops"]:
            penalty += 10 * (max(drops) - aims["mostDrops"])
        if rows[0][1] == "Boss" and not low <= median <= high:
            penalty += 5 * (low - median if median < low else median - high)
    low, high = aims["seedMedianDrops"]
    for r in careful:
        drops = [row["drops"] for row in r.get("levels", []) if row["level"] >= aims["seedMedianFrom"]]
        if drops:
            median = statistics.median(drops)
            if not low <= median <= high:
                penalty += 10 * (low - median if median < low else median - high)
    low, high = aims["bandMedianDrops"]
    for start in range(1, LEVELS + 1, 10):
        band = range(max(start, aims["seedMedianFrom"]), start + 10)
        normal = [d for lv in band for d, t in by_level.get(lv, []) if t == "Normal"]
        hard = [d for lv in band for d, t in by_level.get(lv, []) if t == "Hard"]
        if normal and hard and statistics.median(hard) <= statistics.median(normal):
            penalty += 3 * (statistics.median(normal) - statistics.median(hard) + 0.5)
        pooled = [d for lv in band for d, _ in by_level.get(lv, [])]
        if pooled and not low <= statistics.median(pooled) <= high:
            median = statistics.median(pooled)
            penalty += 3 * (low - median if median < low else median - high)
    for r in naive:
        if not r.get("completed"):
            penalty += 200
        for row in r.get("levels", []):
            penalty += 10 * max(row["drops"] - aims["naiveMostDrops"], 0)
    return penalty, by_level


def moves(by_level, aims, boss_count):
    out = []
    for level, rows in sorted(by_level.items()):
        if level <= aims["wonAtOnceThrough"]:
            continue
        drops = [d for d, _ in rows]
        median = statistics.median(drops)
        if rows[0][1] == "Boss":
            index = min(level // 10, boss_count) - 1  # the level's place among the boss levels, capped
            if median < aims["bossMedianDrops"][0]:
                out.append(("boss", index, 1.15))
            if median > aims["bossMedianDrops"][1] or max(drops) > aims["mostDrops"]:
                out.append(("boss", index, 0.88))
            continue
        if max(drops) > aims["mostDrops"]:
            out.append(("level", level, 0.9))
        if median <= 1 and max(drops) <= 2:
            out += [("level", level, 1.1), ("level", level, 1.25)]
        if rows[0][1] == "Hard" and median <= 2:
            out.append(("level", level, 1.15))
    random.shuffle(out)
    return out


def read(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def write(path, value):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, indent=2, ensure_ascii=False)
        f.write("\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=40)
    parser.add_argument("--seeds", type=int, default=10)
    parser.add_argument("--naive-seeds", type=int, default=3)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--work", default=os.path.join(HERE, "build", "balance", "calibrate"),
                        help="the saves and the last round's reports")
    parser.add_argument("--sim", default=os.path.join(HERE, "build", "app", "shavings-sim", "shavings-sim"))
    args = parser.parse_args()
    aims = read(CALIBRATION_JSON)
    os.makedirs(args.work, exist_ok=True)
    random.seed(1)

    def evaluate():
        jobs = [("careful", s) for s in range(1, args.seeds + 1)] + [("naive", s) for s in range(1, args.naive_seeds + 1)]
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            played = list(pool.map(lambda j: play(args.sim, args.work, *j), jobs))
        return score([r for s, r in played if s == "careful"], [r for s, r in played if s == "naive"], aims)

    best, by_level = evaluate()
    print(f"start: distance {best}", flush=True)
    tried = set()
    for round_no in range(1, args.rounds + 1):
        levels, boss = read(LEVELS_JSON), read(BOSS_JSON)
        candidates = [m for m in moves(by_level, aims, len(boss["BossHealts"])) if m not in tried]
        if best == 0 or not candidates:
            break
        kind, key, factor = candidates[0]
        tried.add(candidates[0])
        before = (json.dumps(levels), json.dumps(boss))
        if kind == "level":
            targets = levels["strengthTargets"]["list"]
            targets[key - 1] = round(targets[key - 1] * factor, 1)
        else:
            boss["BossHealts"][key] = max(1, int(boss["BossHealts"][key] * factor))
        write(LEVELS_JSON, levels)
        write(BOSS_JSON, boss)
        distance, moved = evaluate()
        if distance < best:
            best, by_level = distance, moved
            tried.clear()
            verdict = "kept"
        else:
            write(LEVELS_JSON, json.loads(before[0]))
            write(BOSS_JSON, json.loads(before[1]))
            verdict = "undone"
        print(f"round {round_no}: {kind} {key} x{factor}: distance {distance} ({verdict}; best {best})", flush=True)
    print(f"best distance {best}")


if __name__ == "__main__":
    main()
