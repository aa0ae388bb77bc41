#!/usr/bin/env python3
"""Finds include cycles between the units of the given source folders.

A unit is a header and its source (Foo.h with Foo.cpp); unit A uses unit B when a file of A includes
B's header with #include "...". An include that climbs folders with ".." is refused as well: it would
reach a layer the build does not let this one see. Prints each cycle and each such include, and exits 1
when there is one, else exits 0.
Usage: include-cycles.py SRC_ROOT [FOLDER ...]   (folders relative to SRC_ROOT; all of it by default)
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def units(root, folders, climbing):
    uses = {}
    for folder in folders:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            unit = path.relative_to(root).with_suffix("").as_posix()
            targets = uses.setdefault(unit, set())
            for name in INCLUDE.findall(path.read_text(encoding="utf-8")):
                if ".." in pathlib.PurePosixPath(name).parts:
                    climbing.append(f"{path.relative_to(root).as_posix()}: #include \"{name}\"")
                included = pathlib.PurePosixPath(name).with_suffix("").as_posix()
                if included != unit:
                    targets.add(included)
    # Only units inside the folders looked at can close a cycle among them.
    return {unit: {t for t in targets if t in uses} for unit, targets in uses.items()}


def cycles(uses):
    found = []
    state = {}  # unit -> 1 while on the path, 2 when done
    path = []

    def visit(unit):
        state[unit] = 1
        path.append(unit)
        for target in sorted(uses[unit]):
            if state.get(target) == 1:
                found.append(path[path.index(target):] + [target])
            elif target not in state:
                visit(target)
        path.pop()
        state[unit] = 2

    for unit in sorted(uses):
        if unit not in state:
            visit(unit)
    return found


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1])
    folders = sys.argv[2:] or ["."]
    climbing = []
    found = cycles(units(root, folders, climbing))
    for cycle in found:
        print("include cycle: " + " -> ".join(cycle))
    for include in climbing:
        print("include out of its folder: " + include)
    return 1 if found or climbing else 0


if __name__ == "__main__":
    sys.exit(main())
