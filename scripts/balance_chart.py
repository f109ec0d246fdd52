#!/usr/bin/python3
"""Figures and a chart from the balance bots' reports.

balance_chart.py DIR SUMMARY.json CHART.png
DIR holds careful-<seed>.json and naive-<seed>.json. SUMMARY.json gets, per strategy over every
seed and per band of twenty levels: median and worst drops (normal, hard and boss levels apart),
median and worst presses per level, median seconds of play per level, the share of the coins
earned by wins, by failed drops and by consolations, the health upgrade's level and the highest
scraper at the band's end; the minutes of play to reach levels 10, 30, 60, 120 and 300; and the
careful player's drops against the naive one's. The same figures are printed.
"""
import glob
import json
import os
import statistics
import sys

BAND = 20
MILESTONES = (10, 30, 60, 120, 300)


def load(folder):
    reports = {}
    for path in sorted(glob.glob(os.path.join(folder, "*-*.json"))):
        name = os.path.basename(path)
        strategy = name.split("-")[0]
        if strategy not in ("careful", "naive"):
            continue
        with open(path, encoding="utf-8") as f:
            reports.setdefault(strategy, []).append(json.load(f))
    return reports


def median(values, default=None):
    return statistics.median(values) if values else default


def figures(runs):
    rows = [row for r in runs for row in r.get("levels", []) if "coins_after" in row]
    last = max((row["level"] for row in rows), default=0)
    bands = []
    for start in range(1, last + 1, BAND):
        band = [row for row in rows if start <= row["level"] < start + BAND]
        if not band:
            continue
        def drops_of(kind):
            return [row["drops"] for row in band if kind is None or row["type"] == kind]
        earned = {k: sum(row.get("earned", {}).get(k, 0) for row in band) for k in ("wins", "failed_drops", "consolations")}
        total = sum(earned.values()) or 1
        end = [row for row in band if row["level"] == max(x["level"] for x in band)]
        bands.append({
            "levels": f"{start}-{start + BAND - 1}",
            "median_drops": median(drops_of(None)), "worst_drops": max(drops_of(None)),
            "normal_median": median(drops_of("Normal")), "hard_median": median(drops_of("Hard")),
            "boss_median": median(drops_of("Boss")),
            "median_presses": median([row.get("presses", 0) for row in band]),
            "worst_presses": max(row.get("presses", 0) for row in band),
            "median_seconds": round(median([row.get("play_seconds", 0) for row in band]), 1),
            "coins_from": {k: round(v / total, 3) for k, v in earned.items()},
            "health_upgrade_level": median([row.get("health_upgrade_level", 1) for row in end]),
            "highest_scraper": median([row.get("highest_scraper", 0) for row in end]),
            # Above 1: some level of the band had a block no scraper on the board could outlast.
            "biggest_block_over_strongest": round(max(row.get("biggest_block", 0) / max(row.get("strongest_scraper", 1), 1)
                                                      for row in band), 2),
        })
    minutes = {}
    for level in MILESTONES:
        per_run = []
        for r in runs:
            played = [row for row in r.get("levels", []) if "coins_after" in row and row["level"] < level]
            if len(played) >= level - 1:
                per_run.append(sum(row.get("play_seconds", 0) for row in played) / 60)
        minutes[str(level)] = round(median(per_run), 1) if per_run else None
    from_four = [row["drops"] for row in rows if row["level"] >= 4]
    return {"bands": bands, "minutes_to_reach": minutes, "drops_from_level_4": sum(from_four),
            "levels_from_4": len(from_four), "completed": all(r.get("completed") for r in runs),
            "errors": [r.get("error") for r in runs if r.get("error")]}


def main(folder, summary_path, chart_path):
    reports = load(folder)
    summary = {name: figures(runs) for name, runs in reports.items()}
    if "careful" in summary and "naive" in summary and summary["naive"]["drops_from_level_4"]:
        c, n = summary["careful"], summary["naive"]
        per_c = c["drops_from_level_4"] / max(c["levels_from_4"], 1)
        per_n = n["drops_from_level_4"] / max(n["levels_from_4"], 1)
        summary["careful_fewer_drops_than_naive"] = round(1 - per_c / per_n, 3) if per_n else None
    with open(summary_path, "w", encoding="utf-8") as f:
        json.dump(summary, f, indent=2)

    for name in ("careful", "naive"):
        if name not in summary:
            continue
        s = summary[name]
        print(f"{name}: completed {s['completed']} {s['errors'] or ''}")
        print("  levels   drops med/worst (normal hard boss)  presses med/worst  s/level  coins wins/failed/consol.  health lv  top  block/scraper")
        for b in s["bands"]:
            cf = b["coins_from"]
            print(f"  {b['levels']:>8} {b['median_drops']:>5}/{b['worst_drops']:<3} ({b['normal_median']} {b['hard_median']} "
                  f"{b['boss_median']})  {b['median_presses']:>6}/{b['worst_presses']:<4} {b['median_seconds']:>7}  "
                  f"{cf['wins']:.2f}/{cf['failed_drops']:.2f}/{cf['consolations']:.2f}  {b['health_upgrade_level']:>8} "
                  f"{b['highest_scraper']:>4}  {b['biggest_block_over_strongest']:>5}")
        print(f"  minutes to reach: {s['minutes_to_reach']}")
    if "careful_fewer_drops_than_naive" in summary:
        print(f"careful needs {100 * summary['careful_fewer_drops_than_naive']:.0f} % fewer drops than naive from level 4")

    try:
        import matplotlib
        matplotlib.use("Agg")  # no display: files only
        import matplotlib.pyplot as plt
    except ImportError:
        print("no chart: python3-matplotlib is missing")
        return
    fig, axes = plt.subplots(3, 1, figsize=(11, 11), sharex=True)
    styles = {"careful": "tab:blue", "naive": "tab:orange"}
    for name, runs in reports.items():
        by_level = {}
        for r in runs:
            for row in r.get("levels", []):
                if "coins_after" in row:
                    by_level.setdefault(row["level"], []).append(row)
        lv = sorted(by_level)
        colour = styles.get(name)
        axes[0].plot(lv, [median([x["drops"] for x in by_level[l]]) for l in lv], marker="o", ms=2, lw=0.8,
                     label=f"{name}: median drops", color=colour)
        axes[1].plot(lv, [median([x["coins_after"] for x in by_level[l]]) for l in lv], label=f"{name}: coins after",
                     color=colour)
        axes[2].plot(lv, [median([x.get("health_upgrade_level", 1) for x in by_level[l]]) for l in lv],
                     label=f"{name}: health upgrade level", color=colour)
        bosses = sorted({l for l in lv if by_level[l][0]["type"] == "Boss"})
        for b in bosses:
            axes[0].axvline(b, color="grey", lw=0.4, ls=":")
    axes[0].set_ylabel("drops to win")
    axes[0].set_title("Drops per level, median over seeds (dotted: boss levels)")
    axes[1].set_ylabel("coins")
    axes[1].set_yscale("symlog", linthresh=100)
    axes[1].set_ylim(bottom=0)
    axes[1].set_title("Coins after each level")
    axes[2].set_ylabel("level")
    axes[2].set_title("The late game: the health upgrade goes on past its authored prices")
    axes[2].set_xlabel("level")
    for ax in axes:
        ax.grid(True, alpha=0.3)
        ax.legend(loc="upper left", fontsize=8)
    fig.tight_layout()
    fig.savefig(chart_path, dpi=90)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
