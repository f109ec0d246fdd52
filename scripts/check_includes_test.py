#!/usr/bin/env python3
"""The include check against planted wrong includes: each case copies a small tree, plants one
include, and expects the check to fail naming the file and line (or to pass for an allowed one).

Usage: check_includes_test.py BUILD_DIR/module-graph.txt
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check-includes.py")

GRAPH = """\
module eng_base engine/base - .
module eng_core engine/scene,engine/core eng_base .
module game_low game/tuning eng_core .
module game_high game/ui,game/scene game_low .
module app_sim app/shavings-sim game_high app/shavings-sim
folder tests/app/sim tests/app/sim app_sim -
folder platform/web platform/web game_high -
"""

FILES = {
    "engine/base/math.h": "#pragma once\n",
    "engine/scene/scene.h": '#pragma once\n#include "engine/base/math.h"\n',
    "engine/core/engine.h": '#pragma once\n#include "engine/scene/scene.h"\n',
    "game/tuning/list.h": '#pragma once\n#include "engine/core/engine.h"\n',
    "game/ui/menu.h": '#pragma once\n#include "game/tuning/list.h"\n',
    "game/scene/builder.cpp": '#include "game/ui/menu.h"\n',
    "app/shavings-sim/sim_runner.h": '#pragma once\n#include "game/ui/menu.h"\n',
    "tests/app/sim/sim_test.cpp": '#include "sim_runner.h"\n',
    "platform/web/web_main.cpp": '#include "game/scene/builder.cpp"\n',
}

# (file to plant in, planted line, expected: None passes, else a text the failure names)
CASES = [
    ("game/ui/menu.h", '#include "engine/scene/scene.h"', None),  # reached through a dependency
    ("game/ui/menu.h", '#include "menu.h"', None),  # beside itself
    ("game/tuning/list.h", '#include "game/ui/menu.h"', "game/tuning/list.h:3: game_low may not include"),
    ("game/tuning/list.h", '#include "../ui/menu.h"', "game/tuning/list.h:3: game_low may not include"),
    ("engine/core/engine.h", '#include "game/tuning/list.h"', "engine/core/engine.h:3: eng_core may not"),
    ("engine/base/math.h", '#  include "engine/scene/scene.h"', "engine/base/math.h:2: eng_base may not"),
    ("game/ui/menu.h", '#include "platform/web/web_main.cpp"', "game_high may not include"),
    ("game/ui/menu.h", '#include "sim_runner.h"', "game/ui/menu.h:3: game_high may not include \"sim_runner.h\" (app_sim)"),
    ("game/ui/menu.h", '#include "game/ui/missing.h"', "names no file of the tree"),
    ("tests/app/sim/sim_test.cpp", '#include "game/tuning/list.h"', None),
    ("tests/app/sim/sim_test.cpp", '#include "platform/web/web_main.cpp"', "app/sim may not include"),
    ("bench/new_bench.cpp", '#include "engine/base/math.h"', "no module or include rule owns"),
]


def run(tree):
    return subprocess.run([sys.executable, CHECK, "--root", tree, "--graph", os.path.join(tree, "graph.txt")],
                          capture_output=True, text=True)


def build(tree, plant_in, line):
    for path, text in FILES.items():
        os.makedirs(os.path.dirname(os.path.join(tree, path)), exist_ok=True)
        with open(os.path.join(tree, path), "w") as f:
            f.write(text)
    os.makedirs(os.path.dirname(os.path.join(tree, plant_in)), exist_ok=True)
    with open(os.path.join(tree, plant_in), "a") as f:
        f.write(line + "\n")
    with open(os.path.join(tree, "graph.txt"), "w") as f:
        f.write(GRAPH)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        clean = os.path.join(tmp, "clean")
        build(clean, "game/ui/menu.h", "")
        r = run(clean)
        if r.returncode != 0:
            failures.append(f"the clean tree fails: {r.stdout}{r.stderr}")
        for i, (plant_in, line, expected) in enumerate(CASES):
            tree = os.path.join(tmp, str(i))
            build(tree, plant_in, line)
            r = run(tree)
            if expected is None and r.returncode != 0:
                failures.append(f"{plant_in} + {line}: should pass, got {r.stdout.strip()}")
            elif expected is not None and (r.returncode != 1 or expected not in r.stdout):
                failures.append(f"{plant_in} + {line}: should fail with '{expected}', "
                                f"got {r.returncode}: {r.stdout.strip()}")

    # The real tree with one wrong include planted in a copy of a real file: the real graph
    # must reject it (engine code naming the game).
    if len(sys.argv) > 1:
        root = os.path.dirname(HERE)
        with tempfile.TemporaryDirectory() as tmp:
            for area in ("engine", "game"):
                subprocess.run(["cp", "-r", os.path.join(root, area), tmp], check=True)
            with open(os.path.join(tmp, "engine/log/log.h"), "a") as f:
                f.write('#include "game/core/level_system.h"\n')
            r = subprocess.run([sys.executable, CHECK, "--root", tmp, "--graph", sys.argv[1]],
                               capture_output=True, text=True)
            if r.returncode != 1 or "engine/log/log.h" not in r.stdout or "eng_log may not include" not in r.stdout:
                failures.append(f"a game include planted in engine/log/log.h passes the real graph: {r.stdout}")

    for f in failures:
        print(f)
    print(f"{len(CASES) + 2 - len(failures)} of {len(CASES) + 2} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
