#!/usr/bin/env python3
"""The layer check: the includes of every file follow the build's layers.

    layer_check.py SOURCE_DIR LAYERS_TXT [--headless BINARY ...]

LAYERS_TXT is what the build writes (cmake/layers.cmake): for each layer the
layers it uses (public, private) and its files (headers that others may
include, sources that only it may). The rules:

  - every .cpp and .h in a folder of the layers belongs to exactly one layer;
  - a file includes only headers of its own layer, and the public headers of
    the layers its layer uses, directly or through what they use publicly;
  - a layer uses another publicly exactly when one of its public headers
    includes a header of that one;
  - no layer uses itself, directly or through others;
  - the built code of a layer calls (or reads) nothing that the code of a
    layer it does not use defines: a declaration placed below and a
    definition above do not make a way round the rule.

With --headless, each BINARY must not load SDL2 or X11 (ldd).

Exit status 0 when all holds, 1 with one line per breach otherwise.
"""

import re
import subprocess
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
DISPLAY_LIBRARIES = re.compile(r"lib(SDL2|X11|xcb|Xext|wayland)[-.]")
# The program's own entries, which the layer calls as the platform calls a
# program: its WinMain and the resources it links in.
PROGRAM_SYMBOLS = {"_Z7WinMainttPci", "_ZN8platform21LinkedModuleResourcesEv"}
STRONG = set("TDBRG")


def read_layers(path):
    layers = {}
    current = None
    for line in Path(path).read_text().splitlines():
        word, _, value = line.partition(" ")
        if word == "layer":
            current = layers.setdefault(value, {"public": [], "private": [], "headers": [], "sources": [], "code": []})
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


def check_public_uses(source_dir, layers, owner, errors):
    for name, layer in layers.items():
        shown = set()
        for path in layer["headers"]:
            file = source_dir / path
            if path.startswith("generated/") or not file.is_file():
                continue
            for line in file.read_text(errors="replace").splitlines():
                match = INCLUDE.match(line)
                if match and owner.get(match.group(1), name) != name:
                    shown.add(owner[match.group(1)])
        for used in sorted(shown - set(layer["public"])):
            errors.append(f"layer {name}: a public header includes {used}, so it uses {used} PUBLIC")
        for used in sorted(set(layer["public"]) - shown):
            errors.append(f"layer {name}: no public header includes {used}, so it uses {used} PRIVATE")


def check_every_file_listed(source_dir, owner, errors):
    roots = {path.split("/")[0] for path in owner if not path.startswith("generated/")}
    for root in sorted(roots):
        for file in sorted((source_dir / root).rglob("*")):
            if file.suffix not in (".cpp", ".h") or not file.is_file():
                continue
            path = file.relative_to(source_dir).as_posix()
            if path not in owner:
                errors.append(f"{path}: in no layer's list (add it to its folder's CMakeLists.txt)")


def symbols(files):
    """What `files` define (strongly) and what they leave undefined."""
    defined, undefined = set(), set()
    if not files:
        return defined, undefined
    listing = subprocess.run(["nm", "-P"] + files, capture_output=True, text=True, check=False).stdout
    for line in listing.splitlines():
        parts = line.split()
        if len(parts) < 2 or line.endswith(":"):
            continue
        if parts[1] == "U":
            undefined.add(parts[0])
        elif parts[1] in STRONG:
            defined.add(parts[0])
    return defined, undefined - defined


def reach(layers, name, seen=None):
    """Every layer whose code links into a program with `name`."""
    seen = set() if seen is None else seen
    for used in layers[name]["public"] + layers[name]["private"]:
        if used not in seen:
            seen.add(used)
            reach(layers, used, seen)
    return seen


def check_calls(layers, errors):
    built = {name: symbols(layer["code"]) for name, layer in layers.items() if layer["code"]}
    definer = {}
    for name, (defined, _) in built.items():
        for symbol in defined:
            definer.setdefault(symbol, name)
    for name, (_, undefined) in built.items():
        allowed = reach(layers, name) | {name}
        for symbol in sorted(undefined - PROGRAM_SYMBOLS):
            owner = definer.get(symbol)
            if owner is not None and owner not in allowed:
                shown = subprocess.run(["c++filt", symbol], capture_output=True, text=True).stdout.strip()
                errors.append(f"layer {name} calls {shown}, which {owner} defines and {name} may not use")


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
    check_public_uses(source_dir, layers, owner, errors)
    check_every_file_listed(source_dir, owner, errors)
    check_calls(layers, errors)
    check_headless(binaries, errors)
    for error in errors:
        print(error)
    if errors:
        return 1
    print(f"{len(layers)} layers, {len(owner)} files: every include follows the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
