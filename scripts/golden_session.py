#!/usr/bin/env python3
"""The shared scripted session against what it played to before, and one runner against another.

    scripts/golden_session.py [--runner RUNNER]            check the golden value (CTest does)
    scripts/golden_session.py [--runner RUNNER] --update   write a new golden value
    scripts/golden_session.py --runner A --compare B       A and B answer every command alike

The session is tests/app/scenarios/buy_merge_win_drops.jsonl with seed 11, then a "state" and a
"store". Its golden value is tests/app/scenarios/buy_merge_win_drops.golden.json: the final state,
the store, and a SHA-256 of both. Any change to what the game does on the way (prices, payouts,
the drop, the tuning) moves it; when the move is meant, --update writes the new value, and the
diff of that file shows what moved. RUNNER defaults to the one scripts/test.sh builds
(build-test/app/shavings-sim/shavings-sim).
"""
import argparse
import hashlib
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SCRIPT = os.path.join(ROOT, "tests", "app", "scenarios", "buy_merge_win_drops.jsonl")
GOLDEN = os.path.join(ROOT, "tests", "app", "scenarios", "buy_merge_win_drops.golden.json")
SEED = 11
# The tamper-evident store signs each value with this install's own random secret, so the
# signatures differ between any two data folders; the values they sign are in the hash.
SIGNATURE_PREFIX = "~hmac/"


def play(runner):
    """Every answer line of the session, with a final state and store."""
    with open(SCRIPT, encoding="utf-8") as f:
        commands = f.read()
    if not commands.endswith("\n"):
        commands += "\n"
    commands += '{"cmd":"state"}\n{"cmd":"store"}\n'
    with tempfile.TemporaryDirectory(prefix="shavings-golden-") as data:
        done = subprocess.run([runner, "--seed", str(SEED), "--data-dir", data],
                              input=commands, capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        sys.exit(f"golden_session: {runner} exited with {done.returncode}: {done.stderr.strip()[-400:]}")
    lines = done.stdout.splitlines()
    for n, line in enumerate(lines, 1):
        if '"ok":false' in line:
            sys.exit(f"golden_session: command {n} of the session failed: {line[:400]}")
    return lines


def golden_of(lines):
    state = json.loads(lines[-2])["state"]
    store = {k: v for k, v in json.loads(lines[-1])["store"].items() if not k.startswith(SIGNATURE_PREFIX)}
    canonical = json.dumps({"state": state, "store": store}, sort_keys=True, separators=(",", ":"))
    return {"seed": SEED, "sha256": hashlib.sha256(canonical.encode("utf-8")).hexdigest(), "state": state,
            "store": store}


def moved(kept, now, path=""):
    """The first few places where two JSON values differ, as path: kept -> now."""
    if isinstance(kept, dict) and isinstance(now, dict):
        out = []
        for k in sorted(set(kept) | set(now)):
            out += moved(kept.get(k), now.get(k), f"{path}.{k}" if path else k)
        return out
    if kept != now:
        return [f"{path}: {json.dumps(kept)[:120]} -> {json.dumps(now)[:120]}"]
    return []


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runner", default=os.path.join(ROOT, "build-test", "app", "shavings-sim", "shavings-sim"))
    parser.add_argument("--update", action="store_true", help="write the session's value as the new golden one")
    parser.add_argument("--compare", metavar="RUNNER", help="another runner that must answer byte for byte alike")
    args = parser.parse_args()
    if not os.access(args.runner, os.X_OK):
        sys.exit(f"golden_session: no runner at {args.runner} (build it first, or name it with --runner)")

    lines = play(args.runner)
    if args.compare:
        other = play(args.compare)
        # Byte for byte, but for the store's signatures (each install's own).
        if other[:-1] != lines[:-1] or golden_of(other)["store"] != golden_of(lines)["store"]:
            n = next((i for i, (a, b) in enumerate(zip(lines, other)) if a != b), min(len(lines), len(other)))
            a = lines[n] if n < len(lines) else "(no answer)"
            b = other[n] if n < len(other) else "(no answer)"
            sys.exit(f"golden_session: the runners answer command {n + 1} differently:\n"
                     f"  {args.runner}:\n    {a[:400]}\n  {args.compare}:\n    {b[:400]}")
        print(f"golden_session: both runners answer all {len(lines)} commands alike")
        return

    now = golden_of(lines)
    if args.update:
        with open(GOLDEN, "w", encoding="utf-8") as f:
            json.dump(now, f, indent=1, sort_keys=True)
            f.write("\n")
        print(f"golden_session: wrote {os.path.relpath(GOLDEN, ROOT)} (sha256 {now['sha256']})")
        return
    try:
        with open(GOLDEN, encoding="utf-8") as f:
            kept = json.load(f)
    except (OSError, ValueError) as e:
        sys.exit(f"golden_session: cannot read the golden value {GOLDEN}: {e}")
    if kept.get("sha256") == now["sha256"]:
        print(f"golden_session: the session plays to its golden value (sha256 {now['sha256'][:16]}...)")
        return
    diff = moved({"state": kept.get("state"), "store": kept.get("store")}, {"state": now["state"], "store": now["store"]})
    sys.exit("golden_session: the session no longer plays to its golden value; what moved:\n  " +
             "\n  ".join(diff[:15] or ["(the kept state and store are alike: the kept hash was edited)"]) +
             ("\n  ..." if len(diff) > 15 else "") +
             "\nIf the change is meant, write the new value and commit it: scripts/golden_session.py --update")


if __name__ == "__main__":
    main()
