#!/usr/bin/env python3
"""balance_chart.py on small reports: the single report's ladders, two data folders side by side,
and a broken data folder refused with the file named (never a traceback).

Usage: balance_chart_test.py [TUNING_TOOL]
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHART = os.path.join(HERE, "balance_chart.py")
DATA = os.path.join(HERE, "..", "data")


def row(level, drops, kind="Normal"):
    return {"level": level, "type": kind, "drops": drops, "coins_after": 100 * level, "presses": 5,
            "play_seconds": 10.0, "earned": {"wins": 90, "failed_drops": 10, "consolations": 0},
            "health_upgrade_level": level, "highest_scraper": 3, "biggest_block": 2, "strongest_scraper": 20,
            "buy_spend": 40, "purchases": 2}


def reports(folder, drops):
    os.makedirs(folder)
    for strategy in ("careful", "naive"):
        for seed, extra in ((1, 0), (2, 2)):
            levels = [row(n, d + extra) for n, d in enumerate(drops, start=1)]
            with open(os.path.join(folder, f"{strategy}-{seed}.json"), "w", encoding="utf-8") as f:
                json.dump({"completed": True, "seed": seed, "strategy": strategy, "levels": levels}, f)


def run(*args):
    done = subprocess.run([sys.executable, CHART, *args], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


failures = []


def expect(ok, what, output):
    if not ok:
        failures.append(f"{what}\n{output}")


def main():
    tool = sys.argv[1:] and ["--tuning-tool", sys.argv[1]] or []
    work = tempfile.mkdtemp(prefix="balance-chart-test-")
    try:
        reports(os.path.join(work, "a"), [1, 1, 2, 3])
        reports(os.path.join(work, "b"), [1, 2, 4, 5])
        data_b = os.path.join(work, "data-b")
        for sub in ("tuning", "texts"):
            shutil.copytree(os.path.join(DATA, sub), os.path.join(data_b, sub))
        ladder = os.path.join(data_b, "tuning", "PriceList0.json")
        with open(ladder, encoding="utf-8") as f:
            prices = json.load(f)
        # The shipped ladder's first prices, whatever they are today.
        first, second = prices["Values"][1], prices["Values"][2]
        prices["Values"] = [2 * v for v in prices["Values"]]
        with open(ladder, "w", encoding="utf-8") as f:
            json.dump(prices, f)

        rc, out = run(os.path.join(work, "a"), os.path.join(work, "a.json"), os.path.join(work, "a.png"), *tool)
        expect(rc == 0 and "price ladders" in out and f"HEALTH       Lv.1 {first}" in out and "buy tiers    10 13" in out,
               "one report prints its figures and the source data's ladders", out)
        with open(os.path.join(work, "a.json"), encoding="utf-8") as f:
            summary = json.load(f)
        expect(summary["ladders"]["upgrades"][0]["prices"][:2] == [first, second] and
               summary["careful"]["bands"][0]["median_purchase_price"] == 20.0,
               "the summary holds the ladders and what a purchase cost", json.dumps(summary)[:400])

        rc, out = run("--compare", os.path.join(work, "a"), os.path.join(work, "b"), os.path.join(work, "c.json"),
                      os.path.join(work, "c.png"), "--data-b", data_b, *tool)
        expect(rc == 0, "the comparison runs", out)
        # Medians over both seeds: A plays 1,1,2,3 and 3,3,4,5 drops, B 1,2,4,5 and 3,4,6,7.
        expect("1-20        3/4 +" in out, "the bands stand side by side, B's higher drops marked", out)
        expect(f"HEALTH       Lv.1 {first}" in out and f"HEALTH       Lv.1 {2 * first}" in out, "both folders' ladders are printed", out)
        with open(os.path.join(work, "c.json"), encoding="utf-8") as f:
            both = json.load(f)
        expect(both["a_against_b"]["careful"]["bands"][0]["median_drops"] == [3, 4],
               "compare.json holds A against B", json.dumps(both["a_against_b"])[:400])

        with open(os.path.join(data_b, "tuning", "Incremental.json"), "w", encoding="utf-8") as f:
            f.write("{\"upgrades\": [")
        rc, out = run("--compare", os.path.join(work, "a"), os.path.join(work, "b"), os.path.join(work, "d.json"),
                      os.path.join(work, "d.png"), "--data-b", data_b, *tool)
        expect(rc != 0 and "Incremental.json" in out and "Traceback" not in out,
               "a broken data folder is an error naming its file", out)
        rc, out = run(os.path.join(work, "a"))
        expect(rc == 2 and "usage" in out, "a short command line is a usage error", out)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAILED: " + f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
