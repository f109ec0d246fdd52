#!/usr/bin/env python3
"""Kills write-heavy runner sessions at random moments and checks every store they leave.

Each round plays a random session (purchases, merges, sales, auto-merges, drops, restarts) on one
data folder that carries over from round to round, with the store listed after every command,
and SIGKILLs the runner at a random moment of it. Then the store left behind must:
  - open in SQLite and pass its integrity check, and reopen in the game with no damage or save
    error reported (the game's own check of its files);
  - hold exactly the state after the last command the runner answered, or after the one it was
    in (a replay of the same session from a copy of the folder tells which): never a part of a
    change (torn) and never older than an answered command (lost).
Usage: kill_test.py ROUNDS --sim PATH [--seed N] [--jobs N] [--work DIR]
"""
import argparse
import concurrent.futures
import json
import os
import random
import shutil
import signal
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time

QUIT_KEYS = ("TotalPlayTime",)  # what the quit step writes


def dump_files(folder):
    """The store's entries, read from a copy of its files as a fresh process would."""
    src = os.path.join(folder, "save.db")
    if not os.path.exists(src):
        return {}, "ok"
    with tempfile.TemporaryDirectory() as tmp:
        for suffix in ("", "-wal"):
            if os.path.exists(src + suffix):
                shutil.copyfile(src + suffix, os.path.join(tmp, "save.db" + suffix))
        db = sqlite3.connect(os.path.join(tmp, "save.db"))
        try:
            check = db.execute("PRAGMA integrity_check").fetchone()[0]
            out = {}
            for key, kind, value in db.execute("SELECT key, type, value FROM entries"):
                if kind == 0:
                    out[key] = {"type": "int", "value": value}
                elif kind == 1:
                    f = struct.unpack("<f", struct.pack("<I", value))[0]
                    out[key] = {"type": "float", "value": None if f != f else f}
                else:
                    out[key] = {"type": "string", "value": value}
            return out, check
        finally:
            db.close()


def session(rng):
    """One write-heavy session: each command followed by a listing of the store."""
    cmds = [{"cmd": "frames", "n": 1}]
    for _ in range(rng.randint(15, 40)):
        r = rng.random()
        if r < 0.35:
            cmds.append({"cmd": "ui", "name": "Buy"})
        elif r < 0.62:
            cmds.append({"cmd": "drag", "from": rng.randrange(10), "to": rng.randrange(10)})
        elif r < 0.72:
            cmds.append({"cmd": "ui", "name": "AutoMerge"})
        elif r < 0.78:
            cmds.append({"cmd": "drag", "from": rng.randrange(10), "to": "trash"})
        elif r < 0.9:
            cmds += [{"cmd": "ui", "name": "Drop"}, {"cmd": "seconds", "s": rng.choice([2, 5, 9])},
                     {"cmd": "ui", "name": "Next"}, {"cmd": "seconds", "s": 1}]
        else:
            cmds.append({"cmd": "restart"})
    return cmds


DRAG_FRAMES = 10  # the runner's drag: a press, this many moves, a release, one frame each


def pointer_steps(cmd, points):
    """The one-frame pointer commands a tap, drag or ui press plays, at the screen points the
    runner's "where" gave for it."""
    if cmd["cmd"] == "drag":
        (fx, fy), (tx, ty) = points
        steps = [("down", fx, fy)]
        steps += [("move", fx + (tx - fx) * i / DRAG_FRAMES, fy + (ty - fy) * i / DRAG_FRAMES)
                  for i in range(1, DRAG_FRAMES + 1)]
        steps.append(("up", tx, ty))
    else:
        (x, y), = points
        steps = [("down", x, y), ("up", x, y)]
    return [{"cmd": "pointer", "action": a, "x": x, "y": y} for a, x, y in steps]


def where_of(cmd):
    """The runner's "where" questions for the points a pointer command presses."""
    def at(v):
        return {"cmd": "where", "trash": True} if v == "trash" else {"cmd": "where", "cell": v}
    if cmd["cmd"] == "drag":
        return [at(cmd["from"]), at(cmd["to"])]
    if cmd["cmd"] == "tap":
        return [at(cmd["cell"])]
    if cmd["cmd"] == "ui":
        return [{"cmd": "where", "ui": cmd["name"]}]
    return []


def script_of(cmds, expand_at=None, steps=None):
    """Each command followed by a store listing. The command at `expand_at` is played frame by
    frame with a listing after each, so every state it commits is seen (a drop commits several,
    and so do the frames of a drag while a drop pays): `seconds` and `frames` as single frames,
    a pointer command as the one-frame `steps` it plays (pointer_steps)."""
    lines = []
    for i, c in enumerate(cmds):
        one_by_one = [c]
        if i == expand_at and c["cmd"] == "seconds":
            one_by_one = [{"cmd": "frames", "n": 1}] * round(c["s"] * 60)
        elif i == expand_at and c["cmd"] == "frames":
            one_by_one = [{"cmd": "frames", "n": 1}] * c["n"]
        elif i == expand_at and steps is not None:
            one_by_one = steps
        for one in one_by_one:
            lines.append(json.dumps(one))
            lines.append('{"cmd":"store"}')
        if expand_at is not None and i == expand_at:
            break
    return "\n".join(lines) + "\n"


def replay_in_flight(sim, before, cmds, index, seed):
    """The states the command at `index` commits, frame by frame, replayed from `before`."""
    cmd = cmds[index] if index < len(cmds) else None
    steps = None
    if cmd is not None and where_of(cmd):
        # First where it presses (and, for a control, whether the runner lets it be pressed):
        # the same session up to it, then the questions, then the command itself.
        probe = script_of(cmds[:index]) + "".join(json.dumps(q) + "\n" for q in where_of(cmd)) + json.dumps(cmd) + "\n"
        answers = [json.loads(l) for l in run(sim, copy_of(before), probe, seed).splitlines() if l.startswith("{")]
        tail = answers[2 * index:]
        points = [(a["x"], a["y"]) for a in tail[:-1] if a.get("ok")]
        if len(points) == len(where_of(cmd)) and tail and tail[-1].get("ok"):
            steps = pointer_steps(cmd, points)
    return stores_in(run(sim, copy_of(before), script_of(cmds, expand_at=index, steps=steps), seed))[index:]


def copy_of(folder):
    """A scratch copy of a store folder for one replay (the replays must all start alike)."""
    copy = folder + ".replay"
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(folder, copy)
    return copy


def stores_in(output):
    """The store listings among the runner's answers, in order."""
    out = []
    for line in output.splitlines():
        try:
            answer = json.loads(line)
        except ValueError:
            break  # a line cut by the kill
        if isinstance(answer, dict) and "store" in answer:
            out.append(answer["store"])
    return out


def run(sim, folder, script, seed, kill_after=None):
    proc = subprocess.Popen([sim, "--data-dir", folder, "--seed", str(seed)], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    if kill_after is None:
        out, _ = proc.communicate(script)
        return out
    # Feed the script from a thread-free pipe write; the kill lands while it plays.
    try:
        proc.stdin.write(script)
        proc.stdin.flush()
    except BrokenPipeError:
        pass  # the runner ended on its own (a start-up failure): its store is checked all the same
    time.sleep(kill_after)
    proc.send_signal(signal.SIGKILL)
    out = proc.stdout.read()
    proc.wait()
    try:
        proc.stdin.close()
    except BrokenPipeError:
        pass
    return out


def game_reopen_problems(sim, folder):
    out = subprocess.run([sim, "--data-dir", folder], input='{"cmd":"state"}\n', capture_output=True,
                         text=True, timeout=60).stdout
    state = json.loads(out.splitlines()[0])["state"]
    problems = [l["text"] for l in state["log"] if l["level"] == "error" and "ave" in l["text"]]
    problems += ["notice " + n for n in (state.get("save_notices") or [])]
    return problems


def same(a, b):
    return json.dumps(a, sort_keys=True) == json.dumps(b, sort_keys=True)


def round_(sim, work, index, seed, duration_hint):
    rng = random.Random(seed * 1000003 + index)
    folder = os.path.join(work, "store")
    before = os.path.join(work, "before")
    shutil.rmtree(before, ignore_errors=True)
    shutil.copytree(folder, before)
    start, _ = dump_files(folder)
    cmds = session(rng)
    script = script_of(cmds)
    kill_after = rng.uniform(0.05, duration_hint)
    output = run(sim, folder, script, seed, kill_after)
    seen = stores_in(output)
    final, check = dump_files(folder)
    total = len(cmds)
    result = {"kill_after": round(kill_after, 3), "answered": len(seen), "cut": len(seen) < total,
              "corrupt": check != "ok",
              "torn_or_lost": False, "reported": [], "whole": None}
    result["reported"] = game_reopen_problems(sim, folder)
    last = seen[-1] if seen else start
    if same(final, last):
        result["whole"] = "last answered"
    else:
        # The states the command in flight committed, frame by frame where it ran several.
        replay = replay_in_flight(sim, before, cmds, len(seen), seed)
        # A restart is two changes: the quit step (play time), then the new scene's start.
        if cmds[len(seen)]["cmd"] == "restart" if len(seen) < len(cmds) else False:
            replay.append(dict(last, **{k: final[k] for k in QUIT_KEYS if k in final}))
        if any(same(final, state) for state in replay):
            result["whole"] = "the one in flight"
        else:
            result["torn_or_lost"] = True
            result["in_flight"] = cmds[len(seen)] if len(seen) < len(cmds) else None
            diff = {k: (last.get(k), final.get(k)) for k in set(last) | set(final) if last.get(k) != final.get(k)}
            result["diff"] = {k: v for k, v in list(diff.items())[:6]}
    return result


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("rounds", type=int)
    ap.add_argument("--sim", required=True)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=1, help="independent folders killed in parallel")
    ap.add_argument("--work", default=None)
    args = ap.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="shavings-kill-")
    # Rich enough to buy for a long while; not killed.
    lanes = []
    for lane in range(args.jobs):
        lane_dir = os.path.join(work, "lane%d" % lane)
        os.makedirs(os.path.join(lane_dir, "store"), exist_ok=True)
        t0 = time.time()
        run(args.sim, os.path.join(lane_dir, "store"),
            '{"cmd":"set","key":"Coin","int":100000000}\n{"cmd":"set","key":"Tutorial","int":-1}\n'
            '{"cmd":"restart"}\n{"cmd":"frames","n":1}\n', args.seed)
        lanes.append(lane_dir)
    # A typical session's length, so the kills land all over it.
    t0 = time.time()
    probe = os.path.join(work, "probe")
    shutil.copytree(os.path.join(lanes[0], "store"), probe)
    run(args.sim, probe, script_of(session(random.Random(args.seed))), args.seed)
    hint = max(0.2, time.time() - t0)

    totals = {"cut": 0, "kills": 0, "corrupt": 0, "reported": 0, "torn_or_lost": 0, "last answered": 0, "the one in flight": 0}
    failures = []

    def lane_rounds(lane_index):
        results = []
        for i in range(lane_index, args.rounds, args.jobs):
            results.append((i, round_(args.sim, lanes[lane_index], i, args.seed, hint)))
        return results

    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for results in pool.map(lane_rounds, range(args.jobs)):
            for i, r in results:
                totals["kills"] += 1
                totals["cut"] += r["cut"]
                totals["corrupt"] += r["corrupt"]
                totals["reported"] += bool(r["reported"])
                totals["torn_or_lost"] += r["torn_or_lost"]
                if r["whole"]:
                    totals[r["whole"]] += 1
                if r["corrupt"] or r["reported"] or r["torn_or_lost"]:
                    failures.append((i, r))
    # Only a kill inside a session tests anything: one after its last command finds the runner
    # idle, its store long since committed. Those are counted apart.
    totals["idle"] = totals["kills"] - totals["cut"]
    print("kills inside a session %(cut)d (of %(kills)d sent; %(idle)d found the session over): corrupt %(corrupt)d, "
          "damage or save errors reported %(reported)d, torn or lost %(torn_or_lost)d; whole states: after the last "
          "answered command %(last answered)d, after the command in flight %(the one in flight)d" % totals)
    print("session length %.2f s, work folder %s" % (hint, work))
    for i, r in failures[:10]:
        print("round %d: %s" % (i, json.dumps(r)))
    if not failures and args.work is None:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
