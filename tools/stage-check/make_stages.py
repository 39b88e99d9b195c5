#!/usr/bin/env python3
"""Writes the stage files and the stage table (Python 3, standard library only).

    python3 tools/stage-check/make_stages.py            # every stage and the table
    python3 tools/stage-check/make_stages.py --check    # exit 1 when a file would change

The stages are defined in the modules beside this script named stages_*.py: each has a list
STAGES of StageDef(mode, group, index, bg, make) (stagekit.py), and the test list's module a
list TEST_STAGES of TestStageDef(number, make). Several people add stages at once, each in a
module of their own, so this script only gathers them.

Output:
    assets/Prefab/Stage/Mode_{m}/Group_{g}/Stage_{n}.json   one per StageDef (n = its index)
    assets/Prefab/Stage/Mode_Test/Stage_{n}.json            the debug test list
    assets/Table/Table_Stage.csv                            a row per StageDef, by mode, then index

The table is written from the modules, so after a merge that touches it run this script again
rather than mending the file by hand. Each stage is laid out in world units (the camera sees
x -5.4..5.4, y -9.6..9.6; the HUD covers the top, the joystick the bottom middle). After a change
run the stage checker on it (see README.md):

    ./build/tools/stage-check/stage-check --search --stage Mode_1/Group_1/Stage_3 --verbose

The output is deterministic. Edit the modules, not the files they write.
"""
import glob
import importlib
import json
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the modules

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
STAGES = os.path.join(ROOT, "assets", "Prefab", "Stage")
TABLE = os.path.join(ROOT, "assets", "Table", "Table_Stage.csv")


def modules():
    names = sorted(os.path.splitext(os.path.basename(p))[0] for p in glob.glob(os.path.join(HERE, "stages_*.py")))
    return [importlib.import_module(n) for n in names]


def gather():
    """The StageDefs of every module (sorted by mode, then index) and the test list."""
    defs, tests = [], []
    for m in modules():
        defs += getattr(m, "STAGES", [])
        tests += getattr(m, "TEST_STAGES", [])
    defs.sort(key=lambda d: (d.mode, d.index))
    tests.sort(key=lambda t: t.number)
    problems = []
    seen = {}
    for d in defs:
        if (d.mode, d.index) in seen:
            problems.append(f"mode {d.mode} index {d.index} is defined twice")
        seen[(d.mode, d.index)] = d
    for mode in sorted({d.mode for d in defs}):
        rows = [d for d in defs if d.mode == mode]
        if [d.index for d in rows] != list(range(1, len(rows) + 1)):
            problems.append(f"mode {mode}: the indexes are not 1..{len(rows)} (the game finds a stage by its position)")
        groups = []
        for d in rows:
            if not groups or groups[-1] != d.group:
                if d.group in groups:
                    problems.append(f"mode {mode}: group {d.group} is split by another group")
                groups.append(d.group)
        if groups != list(range(1, len(groups) + 1)):
            problems.append(f"mode {mode}: the groups are not 1..{len(groups)} in order")
        for g in groups:
            bgs = {d.bg for d in rows if d.group == g}
            if len(bgs) != 1:
                problems.append(f"mode {mode} group {g}: more than one picture {sorted(bgs)}")
    if [t.number for t in tests] != list(range(1, len(tests) + 1)):
        problems.append("the test list is not numbered 1..n")
    if problems:
        sys.exit("make_stages.py: " + "; ".join(problems))
    return defs, tests


def outputs():
    defs, tests = gather()
    out = {}
    for d in defs:
        data = d.make()
        data["name"] = f"Stage_{d.index}"
        out[os.path.join(STAGES, f"Mode_{d.mode}", f"Group_{d.group}", f"Stage_{d.index}.json")] = \
            json.dumps(data, indent=2) + "\n"
    for t in tests:
        out[os.path.join(STAGES, "Mode_Test", f"Stage_{t.number}.json")] = json.dumps(t.make(), indent=2) + "\n"
    # The shipped table style: a byte-order mark and CRLF line ends.
    lines = ["Mode,Group,Index,TypeA,TypeB,Bg"] + [f"{d.mode},{d.group},{d.index},{d.index},{d.index},{d.bg}" for d in defs]
    out[TABLE] = "\ufeff" + "\r\n".join(lines) + "\r\n"
    return out


def main():
    check = "--check" in sys.argv[1:]
    changed = []
    for path, text in sorted(outputs().items()):
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8", newline="") as f:
                old = f.read()
        if old == text:
            continue
        changed.append(os.path.relpath(path, ROOT))
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(text)
    for rel in changed:
        print(("would change " if check else "wrote ") + rel)
    return 1 if check and changed else 0


if __name__ == "__main__":
    sys.exit(main())
