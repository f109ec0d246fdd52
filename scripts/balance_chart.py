#!/usr/bin/python3
"""Charts balance bot reports: drops, coins and board value per level, one line per strategy.

balance_chart.py CAREFUL.json NAIVE.json SUMMARY.json CHART.png
SUMMARY.json holds both reports and their figures: median and worst drops per band of ten
levels, coins after levels 10, 25 and 50, and the first level ending with a level-10 scraper.
"""
import json
import statistics
import sys

import matplotlib

matplotlib.use("Agg")  # no display: files only
import matplotlib.pyplot as plt  # noqa: E402

BAND = 10


def figures(report):
    rows = report.get("levels", [])
    bands = []
    for start in range(1, (max((r["level"] for r in rows), default=0)) + 1, BAND):
        drops = [r["drops"] for r in rows if start <= r["level"] < start + BAND]
        if drops:
            bands.append({"levels": f"{start}-{start + BAND - 1}", "median_drops": statistics.median(drops),
                          "worst_drops": max(drops)})
    coins = {str(n): r.get("coins_after") for n in (10, 25, 50) for r in rows if r["level"] == n}
    first10 = next((r["level"] for r in rows if r.get("highest_scraper", 0) >= 10), None)
    return {"bands": bands, "coins_after": coins, "first_level10_scraper": first10,
            "completed": report.get("completed", False), "error": report.get("error")}


def main(careful_path, naive_path, summary_path, chart_path):
    reports = {}
    for path in (careful_path, naive_path):
        with open(path, encoding="utf-8") as f:
            r = json.load(f)
        reports[r["strategy"]] = r
    summary = {name: {"figures": figures(r), "report": r} for name, r in reports.items()}
    with open(summary_path, "w", encoding="utf-8") as f:
        json.dump(summary, f, indent=2)

    fig, axes = plt.subplots(3, 1, figsize=(10, 11), sharex=True)
    styles = {"careful": "tab:blue", "naive": "tab:orange"}
    for name, r in reports.items():
        rows = [x for x in r.get("levels", []) if "coins_after" in x]
        lv = [x["level"] for x in rows]
        colour = styles.get(name, None)
        axes[0].plot(lv, [x["drops"] for x in rows], marker="o", ms=3, label=name, color=colour)
        axes[1].plot(lv, [x["coins_after"] for x in rows], label=f"{name}: coins after", color=colour)
        axes[1].plot(lv, [x["buy_spend"] + x["upgrade_spend"] + x["market_spend"] + x["automerge_spend"]
                          for x in rows], ls="--", label=f"{name}: spent", color=colour)
        axes[2].plot(lv, [x["board_value"] for x in rows], label=f"{name}: board value", color=colour)
        bosses = [x["level"] for x in rows if x["type"] == "Boss"]
        for b in bosses:
            axes[0].axvline(b, color="grey", lw=0.5, ls=":")
    axes[0].set_ylabel("drops to win")
    axes[0].set_title("Drops per level (dotted: boss levels)")
    axes[1].set_ylabel("coins")
    axes[1].set_yscale("symlog", linthresh=100)  # payouts span from tens to millions
    axes[1].set_ylim(bottom=0)
    axes[1].set_title("Coins per level")
    axes[2].set_ylabel("level-1 scrapers' worth")
    axes[2].set_yscale("log")
    axes[2].set_title("Board value (highest in the level)")
    axes[2].set_xlabel("level")
    for ax in axes:
        ax.grid(True, alpha=0.3)
        ax.legend(loc="upper left", fontsize=8)
    fig.tight_layout()
    fig.savefig(chart_path, dpi=90)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
