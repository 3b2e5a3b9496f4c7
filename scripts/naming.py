#!/usr/bin/env python3
"""Runs clang-tidy's naming check (.clang-tidy) over the sources of the
given folders, side by side, with the compile commands of a build tree.

usage: naming.py BUILD_DIR JOBS FOLDER...

Headers are checked through the sources that include them; a warning counts
only where it lies in one of the folders. A source is checked again only
when it, a header of the tree it includes (by the build's dependency files),
its compile command or a .clang-tidy file changed since it last passed:
the stamps are kept in BUILD_DIR/naming-stamps.json. Prints each warning
once and exits with 1 when there is any.

Only what the build compiles on this machine is seen: the sources of the
other platform (the *Windows.cpp files, platform/toolkit/win32/) are not in
a Linux build's compile commands and are not checked.
"""

import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
TIDY = "clang-tidy-14"
WARNING = re.compile(r"^(/[^:]+):(\d+):(\d+): (warning|error): (.*)$")


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return b""


def inside(path, folders):
    rel = os.path.relpath(path, ROOT)
    return any(rel == f or rel.startswith(f + os.sep) for f in folders)


def dependencies(entry):
    """The files of the tree the source includes, by the build's dependency
    file; None when the build has not written one."""
    args = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
    if "-o" not in args:
        return None
    depfile = os.path.join(entry["directory"], args[args.index("-o") + 1] + ".d")
    text = read(depfile).decode("utf-8", "replace")
    if not text:
        return None
    names = text.replace("\\\n", " ").split(":", 1)[-1].split()
    real = {os.path.realpath(os.path.join(entry["directory"], n)) for n in names}
    return sorted(p for p in real if p.startswith(ROOT + os.sep))


def stamp(entry, configs):
    deps = dependencies(entry)
    if deps is None:
        return None
    h = hashlib.sha256()
    h.update(entry.get("command", " ".join(entry.get("arguments", []))).encode())
    for path in [entry["file"]] + deps + configs:
        h.update(path.encode() + b"\0" + read(path) + b"\0")
    return h.hexdigest()


def check(entry, build, folders):
    run = subprocess.run(
        [TIDY, "-p", build, "--quiet", "--extra-arg=-Wno-everything", entry["file"]],
        stdout=subprocess.PIPE,
        stderr=subprocess.DEVNULL,
        text=True,
    )
    found = []
    for line in run.stdout.splitlines():
        m = WARNING.match(line)
        if not m:
            continue
        path = os.path.realpath(m.group(1))
        if inside(path, folders) or m.group(4) == "error":
            rel = os.path.relpath(path, ROOT)
            found.append(f"{rel}:{m.group(2)}:{m.group(3)}: {m.group(4)}: {m.group(5)}")
    return found, run.returncode


def main():
    if len(sys.argv) < 4:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    start = time.monotonic()
    build, jobs, folders = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    with open(os.path.join(build, "compile_commands.json")) as f:
        commands = json.load(f)
    build_real = os.path.realpath(build)
    entries = {}
    for entry in commands:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if path.startswith(build_real + os.sep) or not inside(path, folders):
            continue
        entries.setdefault(path, dict(entry, file=path))
    configs = sorted(
        os.path.join(d, ".clang-tidy")
        for d, _, files in os.walk(ROOT)
        if ".clang-tidy" in files and not os.path.realpath(d).startswith(build_real)
    )
    stamps_path = os.path.join(build, "naming-stamps.json")
    try:
        with open(stamps_path) as f:
            stamps = json.load(f)
    except (OSError, ValueError):
        stamps = {}
    keys = {path: stamp(entry, configs) for path, entry in entries.items()}
    todo = [p for p in sorted(entries) if keys[p] is None or stamps.get(p) != keys[p]]

    warnings = set()
    failed = False
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        results = pool.map(lambda p: (p, check(entries[p], build, folders)), todo)
        for path, (found, status) in results:
            warnings.update(found)
            if found or status != 0:
                failed = True
                stamps.pop(path, None)
            elif keys[path] is not None:
                stamps[path] = keys[path]
    with open(stamps_path, "w") as f:
        json.dump({p: k for p, k in stamps.items() if p in entries}, f, indent=0, sort_keys=True)
    for line in sorted(warnings):
        print(line)
    print(f"naming: {len(todo)} of {len(entries)} sources checked in {time.monotonic() - start:.0f} s, {len(warnings)} warnings")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
