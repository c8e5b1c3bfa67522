#!/usr/bin/env python3
"""The layer check: the includes of every file follow the build's layers.

    layer_check.py SOURCE_DIR LAYERS_TXT [--headless BINARY ...]

LAYERS_TXT is what the build writes (cmake/layers.cmake): for each layer the
layers it uses (public, private) and its files (headers that others may
include, sources that only it may). The rules:

  - every .cpp and .h in a folder of the layers belongs to exactly one layer;
  - a file includes only headers of its own layer, and the public headers of
    the layers its layer uses, directly or through what they use publicly;
  - no layer uses itself, directly or through others.

With --headless, each BINARY must not load SDL2 or X11 (ldd).

Exit status 0 when all holds, 1 with one line per breach otherwise.
"""

import re
import subprocess
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
DISPLAY_LIBRARIES = re.compile(r"lib(SDL2|X11|xcb|Xext|wayland)[-.]")


def read_layers(path):
    layers = {}
    current = None
    for line in Path(path).read_text().splitlines():
        word, _, value = line.partition(" ")
        if word == "layer":
            current = layers.setdefault(value, {"public": [], "private": [], "headers": [], "sources": []})
        elif current is not None and word in current:
            current[word].append(value)
    return layers


def owners_of(layers, errors):
    owner = {}
    for name, layer in layers.items():
        for path in layer["headers"] + layer["sources"]:
            if path in owner and owner[path] != name:
                errors.append(f"{path}: listed by both {owner[path]} and {name}")
            owner[path] = name
    return owner


def public_closure(layers, name, seen=None):
    seen = set() if seen is None else seen
    if name not in seen:
        seen.add(name)
        for used in layers.get(name, {}).get("public", []):
            public_closure(layers, used, seen)
    return seen


def visible(layers, name):
    """The layers whose public headers `name` may include."""
    result = set()
    for used in layers[name]["public"] + layers[name]["private"]:
        result |= public_closure(layers, used)
    return result


def find_cycles(layers, errors):
    state = {}

    def visit(name, path):
        if state.get(name) == "done":
            return
        if state.get(name) == "open":
            errors.append("layers use each other: " + " -> ".join(path[path.index(name):] + [name]))
            return
        state[name] = "open"
        for used in layers.get(name, {}).get("public", []) + layers.get(name, {}).get("private", []):
            visit(used, path + [name])
        state[name] = "done"

    for name in layers:
        visit(name, [])


def check_includes(source_dir, layers, owner, errors):
    public = {path: name for name, layer in layers.items() for path in layer["headers"]}
    for name, layer in layers.items():
        allowed = visible(layers, name)
        for path in layer["headers"] + layer["sources"]:
            if path.startswith("generated/"):
                continue
            file = source_dir / path
            if not file.is_file():
                errors.append(f"{path}: listed by {name}, but there is no such file")
                continue
            for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                header = match.group(1)
                if header not in owner and "generated/" + header in owner:
                    header = "generated/" + header
                where = f"{path}:{number}: includes {match.group(1)}"
                if header not in owner:
                    errors.append(f"{where}, which no layer lists")
                elif owner[header] == name:
                    continue
                elif header not in public:
                    errors.append(f"{where}, which is private to {owner[header]}")
                elif owner[header] not in allowed:
                    uses = ", ".join(sorted(allowed)) or "nothing"
                    errors.append(f"{where} of {owner[header]}, which {name} may not use (it uses {uses})")


def check_every_file_listed(source_dir, owner, errors):
    roots = {path.split("/")[0] for path in owner if not path.startswith("generated/")}
    for root in sorted(roots):
        for file in sorted((source_dir / root).rglob("*")):
            if file.suffix not in (".cpp", ".h") or not file.is_file():
                continue
            path = file.relative_to(source_dir).as_posix()
            if path not in owner:
                errors.append(f"{path}: in no layer's list (add it to its folder's CMakeLists.txt)")


def check_headless(binaries, errors):
    for binary in binaries:
        listing = subprocess.run(["ldd", binary], capture_output=True, text=True, check=False).stdout
        for line in listing.splitlines():
            if DISPLAY_LIBRARIES.search(line):
                errors.append(f"{binary}: loads {line.split()[0]}, but a headless program needs no display")


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    source_dir = Path(argv[1])
    layers = read_layers(argv[2])
    binaries = argv[4:] if len(argv) > 3 and argv[3] == "--headless" else []
    errors = []
    owner = owners_of(layers, errors)
    for name, layer in layers.items():
        for used in layer["public"] + layer["private"]:
            if used not in layers:
                errors.append(f"layer {name} uses {used}, which is no layer")
    find_cycles(layers, errors)
    check_includes(source_dir, layers, owner, errors)
    check_every_file_listed(source_dir, owner, errors)
    check_headless(binaries, errors)
    for error in errors:
        print(error)
    if errors:
        return 1
    print(f"{len(layers)} layers, {len(owner)} files: every include follows the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
