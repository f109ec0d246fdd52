#!/usr/bin/python3
"""Figures and a chart from the balance bots' reports, and the price ladders of the data played.

balance_chart.py DIR SUMMARY.json CHART.png [--data DATA] [--tuning-tool PATH]
balance_chart.py --compare DIR_A DIR_B SUMMARY.json CHART.png [--data-a DATA_A] [--data-b DATA_B]
                 [--tuning-tool PATH]

DIR holds careful-<seed>.json and naive-<seed>.json. SUMMARY.json gets, per strategy over every
seed and per band of twenty levels: median and worst drops (normal, hard and boss levels apart),
median and worst presses per level, median seconds of play per level, the share of the coins
earned by wins, by failed drops and by consolations, the health upgrade's level and the highest
scraper at the band's end, and what a purchase cost; the minutes of play to reach levels 10, 30,
60, 120 and 300; the careful player's drops against the naive one's; and the price ladders of
DATA (default: the source tree's data): each upgrade's price at every level and the buy button's
price at every tier, read as play reads them (through shavings-tuning, when PATH names it). The
same figures are printed. CHART.png gets the outcomes, and CHART-prices.png the ladders.

With --compare, DIR_A and DIR_B are two such folders played on two data folders: the figures of
each, a table of the bands side by side and a chart of both.
"""
import argparse
import glob
import json
import os
import re
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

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


def rounded(value):
    return None if value is None else round(value, 1)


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
            "median_purchase_price": rounded(median([row["buy_spend"] / row["purchases"] for row in band
                                                     if row.get("purchases")])),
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


class DataError(Exception):
    pass


def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        raise DataError(f"{path}: {e}")


def stored_prices(tool, data, asset, field, count):
    """Entries 0..count-1 of an infinite list as play reads them (shavings-tuning Show); None
    without the tool."""
    if not tool:
        return None
    path = os.path.join(data, "tuning", asset)
    done = subprocess.run([tool, path, "Show", field, str(count)], capture_output=True, text=True)
    if done.returncode != 0:
        raise DataError(f"{tool} {path} Show {field}: {done.stderr.strip() or done.stdout.strip()}")
    prices = []
    for line in done.stdout.splitlines()[1:]:
        m = re.match(r"\s*(\d+)\s+~?(-?\d+)", line)
        if m:
            prices.append(int(m.group(2)))
    return prices


def ladders(data, tool=None, tiers=20):
    """The price ladders of a data folder: each upgrade's price shown at levels 1, 2, ... (its
    PriceList's Values from index 1) and whether play continues it past them, and the buy button's
    tier prices (the price of a level-1 purchase at each tier; a level-L one costs 2^(L-1) times it)."""
    tuning = os.path.join(data, "tuning")
    panel = read_json(os.path.join(tuning, "Incremental.json"))
    texts = {}
    try:
        texts = read_json(os.path.join(data, "texts", "en.json")).get("texts", {})
    except DataError:
        pass  # an older data folder: captions are their own words
    upgrades = []
    for i, up in enumerate(panel.get("upgrades", [])):
        values = read_json(os.path.join(tuning, f"PriceList{i}.json")).get("Values", [])
        caption = up.get("caption", f"upgrade {i}")
        upgrades.append({"name": texts.get(caption, caption), "effect": up.get("effect"), "prices": values[1:],
                         "continues": bool(up.get("continues")),
                         "ratio": round(values[-1] / values[-2], 4) if len(values) >= 2 and values[-2] > 0 else None})
    buy = read_json(os.path.join(tuning, "DataOfBuyButton.json")).get("buttonPrices", {})
    stored = list(buy.get("list", []))
    played = stored_prices(tool, data, "DataOfBuyButton.json", "buttonPrices", tiers)
    return {"data": os.path.abspath(data), "upgrades": upgrades,
            "buy_tiers": played if played is not None else stored, "buy_tiers_stored": len(stored),
            "buy_mode": buy.get("additionMode")}


def print_ladders(lad, label=""):
    print(f"price ladders{label} ({lad['data']}):")
    for u in lad["upgrades"]:
        p = u["prices"]
        marks = sorted({lv for lv in (1, 10, 25, 50, 100) if lv <= len(p)} | ({len(p)} if p else set()))
        points = "  ".join(f"Lv.{lv} {p[lv - 1]}" for lv in marks)
        tail = f"; past Lv.{len(p)} x{u['ratio']} a level" if u["continues"] and u["ratio"] else \
               f"; MAX after Lv.{len(p)}"
        print(f"  {u['name']:<12} {points}{tail}")
    tiers = lad["buy_tiers"]
    stored = lad["buy_tiers_stored"]
    text = " ".join(str(v) for v in tiers[:stored])
    if len(tiers) > stored:
        text += " | then " + " ".join(str(v) for v in tiers[stored:]) + f" ({lad['buy_mode']})"
    print(f"  {'buy tiers':<12} {text}")


def summarise(folder):
    reports = load(folder)
    summary = {name: figures(runs) for name, runs in reports.items()}
    if "careful" in summary and "naive" in summary and summary["naive"]["drops_from_level_4"]:
        c, n = summary["careful"], summary["naive"]
        per_c = c["drops_from_level_4"] / max(c["levels_from_4"], 1)
        per_n = n["drops_from_level_4"] / max(n["levels_from_4"], 1)
        summary["careful_fewer_drops_than_naive"] = round(1 - per_c / per_n, 3) if per_n else None
    return reports, summary


def print_summary(summary):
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


def side_by_side(a, b):
    """Per strategy and band, the figures of A against B."""
    keys = ("median_drops", "worst_drops", "boss_median", "median_seconds", "health_upgrade_level",
            "highest_scraper", "median_purchase_price")
    table = {}
    for name in ("careful", "naive"):
        if name not in a or name not in b:
            continue
        bands_b = {band["levels"]: band for band in b[name]["bands"]}
        rows = []
        for band in a[name]["bands"]:
            other = bands_b.get(band["levels"], {})
            rows.append({"levels": band["levels"], **{k: [band.get(k), other.get(k)] for k in keys}})
        for band in b[name]["bands"]:
            if band["levels"] not in {r["levels"] for r in rows}:
                rows.append({"levels": band["levels"], **{k: [None, band.get(k)] for k in keys}})
        table[name] = {"bands": rows, "minutes_to_reach": {
            k: [a[name]["minutes_to_reach"].get(k), b[name]["minutes_to_reach"].get(k)]
            for k in a[name]["minutes_to_reach"]}}
    return table


def print_side_by_side(table):
    def pair(v):
        x, y = v
        show = lambda z: "-" if z is None else (f"{z:g}" if isinstance(z, (int, float)) else str(z))
        mark = "" if x == y or x is None or y is None else (" +" if y > x else " -")
        return f"{show(x)}/{show(y)}{mark}"
    for name, t in table.items():
        print(f"{name}, A/B (+ or -: B above or below A):")
        print(f"  {'levels':>8} {'drops med':>12} {'worst':>10} {'boss med':>10} {'s/level':>14} {'health lv':>10}"
              f" {'top':>8} {'purchase':>16}")
        for r in t["bands"]:
            print(f"  {r['levels']:>8} {pair(r['median_drops']):>12} {pair(r['worst_drops']):>10} "
                  f"{pair(r['boss_median']):>10} {pair(r['median_seconds']):>14} {pair(r['health_upgrade_level']):>10} "
                  f"{pair(r['highest_scraper']):>8} {pair(r['median_purchase_price']):>16}")
        print("  minutes to reach: " + ", ".join(f"{k}: {pair(v)}" for k, v in t["minutes_to_reach"].items()))


def pyplot():
    try:
        import matplotlib
        matplotlib.use("Agg")  # no display: files only
        import matplotlib.pyplot as plt
        return plt
    except ImportError:
        print("no chart: python3-matplotlib is missing (deps/balance.txt)")
        return None


def by_level(runs):
    levels = {}
    for r in runs:
        for row in r.get("levels", []):
            if "coins_after" in row:
                levels.setdefault(row["level"], []).append(row)
    return levels


def draw_ladders(axes, lad, colour=None, label=""):
    """Upgrade prices by level (solid) on axes[0], buy tier prices on axes[1] (stored solid,
    continued dotted)."""
    for k, u in enumerate(lad["upgrades"]):
        style = ("-", "--", ":", "-.")[k % 4]
        axes[0].plot(range(1, len(u["prices"]) + 1), u["prices"], ls=style, lw=1, color=colour,
                     label=f"{label}{u['name']}" + (f" (then x{u['ratio']})" if u["continues"] and u["ratio"] else ""))
    tiers = lad["buy_tiers"]
    n = lad["buy_tiers_stored"]
    axes[1].plot(range(1, min(n, len(tiers)) + 1), tiers[:n], marker="o", ms=3, lw=1, color=colour,
                 label=f"{label}buy tiers")
    if len(tiers) > n:
        axes[1].plot(range(n, len(tiers) + 1), tiers[n - 1:], ls=":", lw=1, color=colour,
                     label=f"{label}continued ({lad['buy_mode']})")
    axes[0].set_title("Upgrade prices by level")
    axes[0].set_xlabel("upgrade level")
    axes[1].set_title("Buy button: a level-1 purchase's price by tier (a level-L one costs 2^(L-1) times it)")
    axes[1].set_xlabel("tier")
    for ax in axes:
        ax.set_ylabel("coins")
        ax.set_yscale("log")
        ax.grid(True, alpha=0.3)
        ax.legend(loc="upper left", fontsize=7)


def prices_chart_path(chart_path):
    root, ext = os.path.splitext(chart_path)
    return f"{root}-prices{ext or '.png'}"


def main(folder, summary_path, chart_path, data, tool):
    reports, summary = summarise(folder)
    summary["ladders"] = ladders(data, tool)
    with open(summary_path, "w", encoding="utf-8") as f:
        json.dump(summary, f, indent=2)
    print_summary(summary)
    print_ladders(summary["ladders"])

    plt = pyplot()
    if not plt:
        return
    fig, axes = plt.subplots(4, 1, figsize=(11, 14), sharex=True)
    styles = {"careful": "tab:blue", "naive": "tab:orange"}
    for name, runs in reports.items():
        levels = by_level(runs)
        lv = sorted(levels)
        colour = styles.get(name)
        axes[0].plot(lv, [median([x["drops"] for x in levels[l]]) for l in lv], marker="o", ms=2, lw=0.8,
                     label=f"{name}: median drops", color=colour)
        axes[1].plot(lv, [median([x["coins_after"] for x in levels[l]]) for l in lv], label=f"{name}: coins after",
                     color=colour)
        axes[2].plot(lv, [median([x.get("health_upgrade_level", 1) for x in levels[l]]) for l in lv],
                     label=f"{name}: health upgrade level", color=colour)
        bought = [l for l in lv if any(x.get("purchases") for x in levels[l])]
        axes[3].plot(bought, [median([x["buy_spend"] / x["purchases"] for x in levels[l] if x.get("purchases")])
                              for l in bought], marker=".", ms=3, lw=0.8, label=f"{name}: coins per purchase",
                     color=colour)
        bosses = sorted({l for l in lv if levels[l][0]["type"] == "Boss"})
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
    axes[3].set_ylabel("coins")
    axes[3].set_yscale("log")
    axes[3].set_title("What a purchase cost at each level (the buy tier's price at the level bought)")
    axes[3].set_xlabel("level")
    for ax in axes:
        ax.grid(True, alpha=0.3)
        ax.legend(loc="upper left", fontsize=8)
    fig.tight_layout()
    fig.savefig(chart_path, dpi=90)

    fig, axes = plt.subplots(2, 1, figsize=(11, 9))
    draw_ladders(axes, summary["ladders"])
    fig.tight_layout()
    fig.savefig(prices_chart_path(chart_path), dpi=90)


def compare(folder_a, folder_b, summary_path, chart_path, data_a, data_b, tool):
    runs_a, a = summarise(folder_a)
    runs_b, b = summarise(folder_b)
    if not runs_a or not runs_b:
        raise DataError(f"no bot reports in {folder_a if not runs_a else folder_b}")
    a["ladders"] = ladders(data_a, tool)
    b["ladders"] = ladders(data_b, tool)
    table = side_by_side(a, b)
    with open(summary_path, "w", encoding="utf-8") as f:
        json.dump({"a": a, "b": b, "a_against_b": table}, f, indent=2)
    print(f"A: {a['ladders']['data']}")
    print_summary(a)
    print(f"B: {b['ladders']['data']}")
    print_summary(b)
    print_side_by_side(table)
    print_ladders(a["ladders"], " A")
    print_ladders(b["ladders"], " B")

    plt = pyplot()
    if not plt:
        return
    fig, axes = plt.subplots(4, 1, figsize=(11, 16))
    colours = {"A": "tab:blue", "B": "tab:red"}
    for tag, reports in (("A", runs_a), ("B", runs_b)):
        for name, runs in reports.items():
            levels = by_level(runs)
            lv = sorted(levels)
            style = "-" if name == "careful" else "--"
            axes[0].plot(lv, [median([x["drops"] for x in levels[l]]) for l in lv], ls=style, lw=0.9,
                         color=colours[tag], label=f"{tag} {name}: median drops")
            axes[1].plot(lv, [median([x["coins_after"] for x in levels[l]]) for l in lv], ls=style, lw=0.9,
                         color=colours[tag], label=f"{tag} {name}: coins after")
    axes[0].set_title("Drops per level, median over seeds: A against B")
    axes[0].set_ylabel("drops to win")
    axes[1].set_title("Coins after each level")
    axes[1].set_ylabel("coins")
    axes[1].set_yscale("symlog", linthresh=100)
    for ax in axes[:2]:
        ax.set_xlabel("level")
        ax.grid(True, alpha=0.3)
        ax.legend(loc="upper left", fontsize=7)
    draw_ladders(axes[2:], a["ladders"], colours["A"], "A ")
    draw_ladders(axes[2:], b["ladders"], colours["B"], "B ")
    fig.tight_layout()
    fig.savefig(chart_path, dpi=90)


def parse(argv):
    p = argparse.ArgumentParser(description="Figures, ladders and charts from the balance bots' reports.",
                                usage=__doc__.split("\n\n")[1])
    p.add_argument("--compare", nargs=2, metavar=("DIR_A", "DIR_B"))
    p.add_argument("--data", default=os.path.join(HERE, "..", "data"))
    p.add_argument("--data-a")
    p.add_argument("--data-b")
    p.add_argument("--tuning-tool")
    p.add_argument("paths", nargs="*")
    o = p.parse_args(argv)
    want = 2 if o.compare else 3
    if len(o.paths) != want:
        p.error(f"expected {'SUMMARY.json CHART.png' if o.compare else 'DIR SUMMARY.json CHART.png'}")
    return o


if __name__ == "__main__":
    o = parse(sys.argv[1:])
    try:
        if o.compare:
            compare(*o.compare, *o.paths, o.data_a or o.data, o.data_b or o.data, o.tuning_tool)
        else:
            main(*o.paths, o.data, o.tuning_tool)
    except DataError as e:
        sys.exit(f"balance_chart.py: {e}")
