#!/usr/bin/python3
"""Replays the ways a player might farm coins and prints what each earns against one win.

balance_probes.py --sim PATH [--levels 6,66,120] [--work DIR] [--out FILE.json]

Everything goes through the automation runner's commands, as a player's taps would:
  win        the careful bot's board at the level wins it: what one win pays (its blocks and chests)
  fail x10   a one-scraper board (a fresh install at the level) drops ten times without spending
  fail+spend the same, every payout spent on the coins and boss hit upgrades between drops
  sell down  the careful bot's board sold to the trash down to its weakest scraper, then two
             drops (the sale itself is the player's own board and is not counted)
  quit x5    Drop, quit while the blocks pay, start again: five times
A probe is an exploit when it earns as much as one win of its level or more.
"""
import argparse
import json
import os
import shutil
import subprocess
import tempfile


class Game:
    """One shavings-sim process: a JSON command in, one JSON line out."""

    def __init__(self, sim, data_dir):
        self.p = subprocess.Popen([sim, "--data-dir", data_dir, "--seed", "1"], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def do(self, **command):
        self.p.stdin.write(json.dumps(command) + "\n")
        self.p.stdin.flush()
        answer = json.loads(self.p.stdout.readline())
        return answer

    def state(self):
        return self.do(cmd="state")["state"]

    def coins(self):
        return self.state()["coins"]

    def drop(self):
        """Drops and plays it out; true when the level was won."""
        self.do(cmd="ui", name="Drop")
        for _ in range(600):
            self.do(cmd="frames", n=20)
            phase = self.state()["phase"]
            if phase in ("won", "returning"):
                break
        if phase == "won":
            return True
        self.do(cmd="until", phase="building", max_s=10)
        self.do(cmd="seconds", s=1)
        return False

    def close(self):
        self.p.stdin.close()
        self.p.wait(timeout=60)


def bot(sim, data_dir, levels, report=None):
    command = [sim, "--data-dir", data_dir, "--bot", "careful", "--levels", str(levels), "--seed", "1"]
    command += ["--report", report or os.devnull]
    subprocess.run(command, check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def fresh_at(sim, work, name, level):
    d = os.path.join(work, name)
    shutil.rmtree(d, ignore_errors=True)
    g = Game(sim, d)
    g.do(cmd="frames", n=2)
    g.do(cmd="set", key="LevelNo", int=level)
    g.do(cmd="set", key="Tutorial", int=0)  # the first-run guide is behind this player
    g.do(cmd="restart")
    g.do(cmd="frames", n=2)
    return g


def copy_of(sim, work, name, base):
    """A game on a copy of the save at `base` (a copy left by an earlier run is replaced)."""
    d = os.path.join(work, name)
    shutil.rmtree(d, ignore_errors=True)
    shutil.copytree(base, d)
    g = Game(sim, d)
    g.do(cmd="frames", n=2)
    return g


def fail_again(g, drops, spend=False):
    """Drops up to `drops` times (stopping at a win); the coins earned, what was spent between
    drops (on the coin and boss hit upgrades) counted as earned."""
    before, spent = g.coins(), 0
    for _ in range(drops):
        if g.drop():
            break
        if spend:
            c = g.coins()
            spend_on_upgrades(g)
            spent += c - g.coins()
    return g.coins() + spent - before


def spend_on_upgrades(g):
    for _ in range(200):
        s = g.state()
        sold = False
        for u in s["upgrades"]:
            if u["effect"] in ("payout", "bossDamage") and not u["max"] and u["interactable"] and 0 < u["price"] <= s["coins"]:
                before = s["coins"]
                g.do(cmd="ui", name=u["name"])
                if g.coins() < before:
                    sold = True
                    break
        if not sold:
            return


def probe_level(sim, work, level):
    row = {"level": level}
    base = os.path.join(work, f"base-{level}")
    shutil.rmtree(base, ignore_errors=True)
    bot(sim, base, level - 1)
    # One win of the level, from the careful player's own board.
    win = os.path.join(work, f"win-{level}")
    shutil.rmtree(win, ignore_errors=True)
    shutil.copytree(base, win)
    report = os.path.join(work, f"win-{level}.json")
    bot(sim, win, 1, report)
    with open(report, encoding="utf-8") as f:
        r = json.load(f)
    if not r.get("levels") or r["levels"][0]["level"] != level:
        row["error"] = "the careful bot did not reach the level"
        return row
    win_row = r["levels"][0]
    per_drop = win_row["per_drop"]
    row["type"] = win_row["type"]
    row["win"] = per_drop[-1]["paid"]  # the winning drop: its blocks and chests

    g = fresh_at(sim, work, f"fail-{level}", level)
    row["fail_x10"] = fail_again(g, 10)
    g.close()

    g = fresh_at(sim, work, f"spend-{level}", level)
    row["fail_spend_x10"] = fail_again(g, 10, spend=True)
    g.close()

    g = copy_of(sim, work, f"sell-{level}", base)
    s = g.state()
    if s.get("trash_active"):
        cells = [(h, i) for i, h in enumerate(s["board_health"]) if h > 0]
        cells.sort()
        for _, i in cells[1:]:
            g.do(cmd="drag", **{"from": i, "to": "trash"})
        g.do(cmd="frames", n=30)
        row["sell_down_x2"] = fail_again(g, 2)
    g.close()

    g = copy_of(sim, work, f"quit-{level}", base)
    before = g.coins()
    level_before = g.state()["level"]
    for _ in range(5):
        g.do(cmd="ui", name="Drop")
        g.do(cmd="frames", n=90)
        if g.state()["phase"] != "dropping":
            break  # decided already: a real result, not an abandoned drop
        g.do(cmd="restart")
        g.do(cmd="frames", n=2)
    if g.state()["level"] == level_before:
        row["quit_x5"] = g.coins() - before
    g.close()
    return row


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--sim", required=True)
    ap.add_argument("--levels", default="6,66,120")
    ap.add_argument("--work")
    ap.add_argument("--out")
    args = ap.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="probes-")
    os.makedirs(work, exist_ok=True)
    rows = [probe_level(args.sim, work, int(n)) for n in args.levels.split(",")]
    print("exploit probes (coins earned, against one win of the level):")
    for row in rows:
        if "error" in row:
            print(f"  level {row['level']}: {row['error']}")
            continue
        win = max(row["win"], 1)
        parts = [f"one win {row['win']}"]
        for key, label in (("fail_x10", "fail x10"), ("fail_spend_x10", "fail+spend x10"),
                           ("sell_down_x2", "sell down, fail x2"), ("quit_x5", "quit mid-drop x5")):
            if key in row:
                flag = "  EXPLOIT" if row[key] >= win else ""
                parts.append(f"{label} {row[key]} ({row[key] / win:.2f} wins){flag}")
        print(f"  level {row['level']} ({row.get('type')}): " + "; ".join(parts))
    if args.out:
        with open(args.out, "w", encoding="utf-8") as f:
            json.dump(rows, f, indent=2)


if __name__ == "__main__":
    main()
