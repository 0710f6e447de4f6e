#!/usr/bin/env python3
"""Fails when a file includes what its layer may not see.

Every include of our own files is written from the top of the tree with quotes
("dsp/BaseFilter.h"); the folder of the including file decides which folders it may name.
Usage: check-layers.py [TREE]   (default: the tree this script lives in)
"""
import os
import re
import sys

# Layer (folder, longest match first) -> folders its files may include. A layer not listed
# here may include any of ours except the tests' own folder.
# platform/target, the one header that says which platform the build targets, is at the bottom:
# it includes nothing of ours, and every layer may include it.
ALLOWED = {
    "platform/target": [],
    "dsp": ["dsp"],
    "framework": ["framework"],
    "platform/vst3sdk": ["platform/vst3sdk"],
    "platform/kit": ["platform/kit"],
    "vst3": ["vst3", "framework", "platform/vst3sdk"],
    "lv2": ["lv2", "framework"],  # and Debian's LV2 headers, <lv2/...>
    "graphics": ["graphics", "framework", "platform/kit"],
    "resources": ["resources", "platform/kit"],
    "effect": ["effect", "vst3", "lv2", "graphics", "framework", "dsp", "resources"],
    "module": ["module", "effect", "vst3", "lv2", "platform/vst3sdk"],
}
for layer, folders in ALLOWED.items():
    folders.append("platform/target")
# A window system's header, in the product, only in the platform halves that are built for it.
WINDOW_SYSTEM = {
    "windows.h": ["platform/kit/win32", "graphics/win32"],
}
# Support code outside the product never reaches into a test folder.
NOT_TESTS = ["testing", "tools", "bench", "fuzz"]

SOURCE = re.compile(r"\.(h|hpp|c|cc|cpp)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SKIP = {".git", "build", "out"}


def layer_of(path, layers):
    for layer in sorted(layers, key=len, reverse=True):
        if path == layer or path.startswith(layer + "/"):
            return layer
    return None


def within(name, folders):
    return any(name.startswith(folder + "/") for folder in folders)


def main():
    tree = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    ours = sorted(d for d in os.listdir(tree) if os.path.isdir(os.path.join(tree, d)) and d not in SKIP and not d.startswith("."))
    faults = []
    for top in ours:
        for folder, dirs, files in os.walk(os.path.join(tree, top)):
            dirs[:] = sorted(d for d in dirs if d not in SKIP)
            for file in sorted(files):
                if not SOURCE.search(file):
                    continue
                path = os.path.relpath(os.path.join(folder, file), tree).replace(os.sep, "/")
                layer = layer_of(path, ALLOWED)
                rest = layer_of(path, NOT_TESTS)
                with open(os.path.join(tree, path), encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        quote, name = match.groups()
                        is_ours = name.split("/")[0] in ours
                        if quote == "<":
                            # <lv2/...> names Debian's LV2 headers beside our lv2/ folder: only a
                            # file that exists in our tree is ours.
                            if is_ours and "/" in name and os.path.exists(os.path.join(tree, name)):
                                faults.append(f"{path}:{number}: our own \"{name}\" is included with quotes")
                            homes = WINDOW_SYSTEM.get(name.lower())
                            if layer and homes and not within(path, homes):
                                faults.append(f"{path}:{number}: <{name}> belongs in {' or '.join(homes)}")
                            continue
                        if not is_ours:
                            faults.append(f"{path}:{number}: \"{name}\" is not written from the top of the tree")
                        elif layer and not within(name, ALLOWED[layer]):
                            faults.append(f"{path}:{number}: {layer}/ may not include \"{name}\" "
                                          f"(it may include {', '.join(ALLOWED[layer])})")
                        elif rest and within(name, ["tests"]):
                            faults.append(f"{path}:{number}: {rest}/ may not include \"{name}\" from the tests")
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"check-layers: {len(faults)} forbidden include(s)", file=sys.stderr)
        return 1
    print("check-layers: every include keeps to its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
