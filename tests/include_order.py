#!/usr/bin/env python3
"""Fails when a source file includes a folder that its layer may not use.

The layer order is the README's: an indented line of folders, lowest layer first, layers
separated by "<" (folders side by side in one layer are separated by spaces), e.g.

    platform/ < saves/ ads/ < activities/ < flow/ < app/

A folder may include its own files and those of any layer below it; never a layer above, nor a
folder beside it in the same layer. tests/, bench/ and fuzz/ may include anything, and nothing
outside them may include them. Every other top-level folder holding sources (build trees
aside) must be in the order, so that none escapes the check.

Usage: include_order.py [ROOT]   (ROOT defaults to the folder above this script's)
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
FREE_FOLDERS = ("tests", "bench", "fuzz")  # may include anything; no layer includes them
ORDER_LINE = re.compile(r"^\s+[a-z_]+/(\s+[a-z_]+/)*(\s*<\s*[a-z_]+/(\s+[a-z_]+/)*)+\s*$")
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


def read_layers(readme):
    with open(readme, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if ORDER_LINE.match(line):
                layers = {}
                for rank, layer in enumerate(line.split("<")):
                    for folder in layer.split():
                        layers[folder.rstrip("/")] = rank
                return layers, number
    sys.exit(f"{readme}: no layer order line (indented folders, lowest first, joined by '<')")


def source_files(root, folder):
    for top, dirs, files in os.walk(os.path.join(root, folder)):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(top, name)


def has_sources(root, folder):
    return next(source_files(root, folder), None) is not None


def included_folder(root, source, path):
    """The top-level folder an include names, or None for a file beside the source."""
    if path.startswith(("./", "../")):
        resolved = os.path.normpath(os.path.join(os.path.dirname(source), path))
        path = os.path.relpath(resolved, root).replace(os.sep, "/")
    return path.split("/", 1)[0] if "/" in path else None


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    readme = os.path.join(root, "README.md")
    layers, order_line = read_layers(readme)
    problems = []

    for entry in sorted(os.listdir(root)):
        folder = os.path.join(root, entry)
        is_build_tree = os.path.exists(os.path.join(folder, "CMakeCache.txt"))
        if (os.path.isdir(folder) and not entry.startswith(".") and not is_build_tree
                and entry not in layers and entry not in FREE_FOLDERS
                and has_sources(root, entry)):
            problems.append(f"{entry}/: holds sources but has no place in the layer order "
                            f"(README.md:{order_line})")

    checked = 0
    for folder, rank in layers.items():
        for source in source_files(root, folder):
            name = os.path.relpath(source, root).replace(os.sep, "/")
            with open(source, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    path = match.group(1) or match.group(2)
                    target = included_folder(root, source, path)
                    if target is None or target == folder:
                        continue
                    checked += 1
                    if target in FREE_FOLDERS:
                        why = f"only tests, benchmarks and fuzzers include {target}/"
                    elif target not in layers:
                        continue  # a library's header
                    elif layers[target] > rank:
                        why = f"{target}/ is a layer above {folder}/"
                    elif layers[target] == rank:
                        why = f"{target}/ and {folder}/ are side by side in one layer"
                    else:
                        continue
                    problems.append(f'{name}:{number}: {folder}/ includes "{path}": {why} '
                                    f"(README.md:{order_line})")

    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) against the layer order")
        return 1
    print(f"include order: {checked} includes across folders, all down the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
