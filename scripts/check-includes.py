#!/usr/bin/env python3
"""Checks every quoted #include of the source tree against the module graph.

The graph is the one CMake builds from cmake/modules.cmake calls and writes to
<build>/module-graph.txt: each module's folders and the modules it may use, and the folders
that are no module (executables, tests, benchmarks) with what they may use. A file may include
headers of its own module and of every module its dependencies reach; nothing else. The include
trees make most wrong includes fail to compile already; this check also sees the ones the
compiler cannot (a relative "../other/x.h", a folder only another platform builds, a header
no source includes yet).

Usage: check-includes.py --root SOURCE_DIR --graph BUILD_DIR/module-graph.txt
Exits 1 and prints one line per wrong include; 2 on a graph it cannot read.
"""
import argparse
import os
import re
import sys

AREAS = ("engine", "platform", "game", "app", "tests", "bench", "fuzz")
SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


class GraphError(Exception):
    pass


def read_graph(path):
    """Answers (owners, allowed, roots): folder -> owner name, owner -> names it may include,
    and the include roots of the modules ('.' is the source root)."""
    modules = {}  # name -> deps
    rules = {}  # folder rule name -> deps
    owners = {}
    roots = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            fields = line.split()
            if len(fields) != 5 or fields[0] not in ("module", "folder"):
                raise GraphError(f"{path}:{number}: cannot read '{line}'")
            kind, name, dirs, deps, root = fields
            deps = [] if deps == "-" else deps.split(",")
            for d in [] if dirs == "-" else dirs.split(","):
                if d in owners:
                    raise GraphError(f"{path}:{number}: {d} is owned by both {owners[d]} and {name}")
                owners[d] = name
            (modules if kind == "module" else rules)[name] = deps
            if kind == "module" and root != "-" and root not in roots:
                roots.append(root)
    for name, deps in list(modules.items()) + list(rules.items()):
        for d in deps:
            if d not in modules:
                raise GraphError(f"{path}: {name} uses '{d}', which is no module")

    def reach(names):
        seen, todo = set(), list(names)
        while todo:
            n = todo.pop()
            if n not in seen:
                seen.add(n)
                todo.extend(modules[n])
        return seen

    allowed = {name: reach([name]) for name in modules}
    for name, deps in rules.items():
        allowed[name] = reach(deps) | {name}
    return owners, allowed, roots


def owner_of(path, owners):
    """The owner of a path relative to the source root: the longest folder that holds it."""
    best = None
    for d, name in owners.items():
        if (path == d or path.startswith(d + "/")) and (best is None or len(d) > len(best[0])):
            best = (d, name)
    return best[1] if best else None


def resolve(root, including, target, roots):
    """The file a quoted include names, relative to the source root: first beside the including
    file, then under each include root, as the compiler looks."""
    here = os.path.dirname(including)
    for base in [here] + roots:
        candidate = os.path.normpath(os.path.join(base, target))
        if not candidate.startswith("..") and os.path.isfile(os.path.join(root, candidate)):
            return candidate.replace(os.sep, "/")
    return None


def check(root, graph):
    owners, allowed, roots = read_graph(graph)
    problems = []
    for area in AREAS:
        for folder, dirs, files in os.walk(os.path.join(root, area)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SUFFIXES):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                owner = owner_of(path, owners)
                if owner is None:
                    problems.append(f"{path}: no module or include rule owns this folder "
                                    "(declare it in CMake, with shavings_include_rule when "
                                    "another platform builds it)")
                    continue
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = resolve(root, path, m.group(1), roots)
                        if target is None:
                            problems.append(f"{path}:{number}: \"{m.group(1)}\" names no file of the tree")
                            continue
                        to = owner_of(target, owners)
                        if to is None or to not in allowed[owner]:
                            problems.append(f"{path}:{number}: {owner} may not include \"{m.group(1)}\" "
                                            f"({to or 'no module'})")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="the source tree")
    parser.add_argument("--graph", required=True, help="module-graph.txt of a configured build")
    args = parser.parse_args()
    try:
        problems = check(args.root, args.graph)
    except (GraphError, OSError) as e:
        print(f"check-includes: {e}", file=sys.stderr)
        return 2
    for p in problems:
        print(p)
    if problems:
        print(f"check-includes: {len(problems)} include(s) against the module graph", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
