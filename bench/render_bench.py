#!/usr/bin/env python3
"""The window's frame cost on this machine's GL, measured from outside the game.

For each level and sample count the game plays a script in its real window under a private
Xvfb: the level is set, the scene restarted, warm-up frames drawn, then N (and, in another run,
2N) measured frames. A frame costs the slope (t(2N) - t(N)) / N of the whole process's wall
time, so start-up and exit drop out. The least time of the repeats is taken (a busy machine only ever adds
to it), beside the CPU time the process and its GL threads spent per frame, which other work on
the machine disturbs less. The renderer's own counters (the script's render_stats
command) give the draw calls and bytes uploaded per measured frame. The first frame is the whole
process of `--screenshot FILE --frames 1` from a fresh data folder, and the game's own log line
of when it showed that frame.

    bench/render_bench.py [--game build/app/shavings/shavings] [--levels 1,30] [--msaa 4,1]
                          [--frames 200] [--repeats 5] [--size 720x1280]
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

# A board of a few scrapers, as a player has it mid-game.
BOARD = "3|3|4|2|5|1|2|"
WARM_UP = 90  # frames before measuring: shaders built, textures up, pop-ins over


def start_xvfb(width, height):
    read, write = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width + 64}x{height + 64}x24", "-nolisten", "tcp"],
        pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        display = f.readline().strip()
    if not display:
        server.kill()
        sys.exit("render_bench: Xvfb did not start")
    return server, ":" + display


def script(level, frames):
    # Every frame drawn: a frame whose picture is on screen already would cost nothing.
    lines = [{"cmd": "draw", "frames": "forced"},
             {"cmd": "set", "key": "LevelNo", "int": level},
             {"cmd": "set", "key": "ScrapersData", "string": BOARD},
             {"cmd": "restart"},
             {"cmd": "frames", "n": WARM_UP},
             {"cmd": "render_stats"},
             {"cmd": "frames", "n": frames},
             {"cmd": "render_stats"}]
    return "".join(json.dumps(line) + "\n" for line in lines)


class Run:
    def __init__(self, wall, cpu, out):
        self.wall, self.cpu, self.out = wall, cpu, out  # seconds, seconds, standard output and error


def run(args, env, work, command):
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    out_path = os.path.join(work, "out.txt")
    with open(out_path, "w") as out:
        start = time.perf_counter()
        child = subprocess.Popen([args.game, "--data-dir", data, "--size", args.size] + command, env=env, cwd=work,
                                 stdout=out, stderr=subprocess.STDOUT)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    with open(out_path) as f:
        text = f.read()
    if child.returncode != 0:
        sys.exit(f"render_bench: {' '.join(command)} exited with {child.returncode}: {text[-2000:]}")
    return Run(wall, usage.ru_utime + usage.ru_stime, text)


def frame_cost(args, env, work, level, msaa):
    paths = {}
    for n in (args.frames, 2 * args.frames):
        paths[n] = os.path.join(work, f"level{level}_{n}.jsonl")
        with open(paths[n], "w") as f:
            f.write(script(level, n))
    runs = {args.frames: [], 2 * args.frames: []}
    counters = None
    for _ in range(args.repeats):
        for n in runs:  # interleaved, so a busy moment of the machine weighs on both
            r = run(args, env, work, ["--msaa", str(msaa), "--script", paths[n]])
            runs[n].append(r)
            stats = [json.loads(l) for l in r.out.splitlines() if '"drawCalls"' in l]
            if n == args.frames and len(stats) == 2:
                frames = stats[1]["frames"] - stats[0]["frames"]
                counters = ((stats[1]["drawCalls"] - stats[0]["drawCalls"]) / frames,
                            (stats[1]["bytesUploaded"] - stats[0]["bytesUploaded"]) / frames)
    def slope(key):
        return (min(key(r) for r in runs[2 * args.frames]) - min(key(r) for r in runs[args.frames])) / args.frames * 1000
    return slope(lambda r: r.wall), slope(lambda r: r.cpu), counters


def first_frame(args, env, work, msaa):
    wall, shown = [], []
    for _ in range(args.repeats):
        r = run(args, env, work, ["--msaa", str(msaa), "--screenshot", "first.png", "--frames", "1"])
        wall.append(r.wall * 1000)
        m = re.search(r"first frame shown (\d+) ms", r.out)
        if m:
            shown.append(int(m.group(1)))
    return min(wall), min(shown) if shown else float("nan")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--game", default=os.path.join(root, "build", "app", "shavings", "shavings"))
    p.add_argument("--levels", default="1,30")
    p.add_argument("--msaa", default="4,1")
    p.add_argument("--frames", type=int, default=200)
    p.add_argument("--repeats", type=int, default=5)
    p.add_argument("--size", default="720x1280")
    args = p.parse_args()
    # The runs start in a scratch folder, so a relative path must be taken from here first.
    args.game = os.path.abspath(args.game)
    if not os.access(args.game, os.X_OK):
        sys.exit(f"render_bench: no game at {args.game} (build it, or name it with --game)")
    try:
        width, height = (int(v) for v in args.size.split("x"))
    except ValueError:
        sys.exit(f"render_bench: --size wants WIDTHxHEIGHT, not {args.size!r}")
    if not shutil.which("Xvfb"):
        sys.exit("render_bench: needs Xvfb (package xvfb)")
    server, display = start_xvfb(width, height)
    env = dict(os.environ, DISPLAY=display)
    work = tempfile.mkdtemp(prefix="render_bench.")
    try:
        print(f"window {args.size}, {args.frames} and {2 * args.frames} frames, least of {args.repeats} runs")
        print(f"{'level':>5} {'msaa':>4} {'ms/frame':>9} {'cpu ms':>7} {'draws':>6} {'bytes up':>9}")
        for msaa in (int(v) for v in args.msaa.split(",")):
            for level in (int(v) for v in args.levels.split(",")):
                wall, cpu, counters = frame_cost(args, env, work, level, msaa)
                draws, uploaded = counters if counters else (float("nan"), float("nan"))
                print(f"{level:>5} {msaa:>4} {wall:>9.2f} {cpu:>7.2f} {draws:>6.0f} {uploaded:>9.0f}", flush=True)
        for msaa in (int(v) for v in args.msaa.split(",")):
            wall, shown = first_frame(args, env, work, msaa)
            print(f"first frame, msaa {msaa}: {wall:.0f} ms whole process, shown {shown:.0f} ms after start-up",
                  flush=True)
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
