#!/usr/bin/env python3
"""The layer check: the includes of every file follow the build's layers.

    layer_check.py SOURCE_DIR LAYERS_TXT [--headless BINARY ...]

LAYERS_TXT is what the build writes (cmake/layers.cmake): for each layer its
folder, the layers it uses (public, private), its files (headers that others
may include, sources that only it may), its built code, and whether it is
for tests alone. The rules:

  - a folder is a layer: every .cpp and .h in a layer's folder belongs to
    that layer (or to the layer of a folder inside it), and every file of a
    layer lies in its folder;
  - a file includes only headers of its own layer, and the public headers of
    the layers its layer uses, directly or through what they use publicly,
    whether it writes the include with quotes or angle brackets;
  - a layer uses another publicly exactly when one of its public headers
    includes a header of that one;
  - no layer uses itself, directly or through others;
  - the built code of a layer calls (or reads) nothing that the code of a
    layer it does not use defines: a declaration placed below and a
    definition above do not make a way round the rule;
  - the test programs, benchmarks and tools (tests/, bench/, tools/) include
    public headers of any layer, and private ones only of their own layer:
    the layer that names the nearest folder around the file (tests/gdi/x.cpp
    is gdi's, tests/fuzz/kernel/y.cpp the kernel's); outside such a folder a
    file has none;
  - a shipped program links no layer that is for tests alone, and holds no
    symbol of the tests' namespace (platform::testing) nor any that such a
    layer defines (nm).

With --headless, each BINARY must not load SDL2 or X11 (ldd).

Exit status 0 when all holds, 1 with one line per breach otherwise.
"""

import re
import subprocess
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
# The folders of programs that stand outside the layers: they may include any
# layer's public headers.
PROGRAM_ROOTS = ("tests", "bench", "tools")
# What the test layers define, and the shipped program may not hold.
TEST_NAMESPACE = "platform::testing::"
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
            current = layers.setdefault(value, {"public": [], "private": [], "headers": [], "sources": [], "code": [],
                                                "folder": [], "program": [], "tests": []})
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


class Includes:
    """The project headers a file includes, as repository paths."""

    def __init__(self, source_dir, owner):
        self.source_dir = source_dir
        self.owner = owner
        self.roots = {path.split("/")[0] for path in owner if "/" in path and not path.startswith("generated/")}
        self.roots.update(PROGRAM_ROOTS)

    def of(self, path):
        """(line number, header as written, repository path, whether it lies beside `path`)
        for each include of a project header in `path`; angle brackets or quotes alike."""
        file = self.source_dir / path
        for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            written = match.group(1) or match.group(2)
            if match.group(1) and (file.parent / written).is_file() and "/" not in written:
                yield number, written, (Path(path).parent / written).as_posix(), True
                continue
            header = written
            if header not in self.owner and "generated/" + header in self.owner:
                header = "generated/" + header
            if header in self.owner or header.split("/")[0] in self.roots:
                yield number, written, header, False


def check_platform_below_saver(layers, errors):
    """The platform's layers (folders under platform/) use none of the
    saver's: the arrows point saver -> platform -> host. The program that
    joins them stands outside platform/."""
    def in_platform(name):
        files = layers[name]["headers"] + layers[name]["sources"]
        return bool(files) and all(f.startswith("platform/") or f.startswith("generated/") for f in files)

    for name, layer in layers.items():
        if not in_platform(name):
            continue
        for used in sorted(set(layer["public"]) | set(layer["private"])):
            if used in layers and not in_platform(used):
                errors.append(f"layer {name} (in platform/) uses {used}, a layer of the saver's")


def check_includes(includes, layers, owner, errors):
    public = {path: name for name, layer in layers.items() for path in layer["headers"]}
    for name, layer in layers.items():
        allowed = visible(layers, name)
        for path in layer["headers"] + layer["sources"]:
            if path.startswith("generated/"):
                continue
            if not (includes.source_dir / path).is_file():
                errors.append(f"{path}: listed by {name}, but there is no such file")
                continue
            for number, written, header, _ in includes.of(path):
                where = f"{path}:{number}: includes {written}"
                if header not in owner:
                    errors.append(f"{where}, which no layer lists")
                elif owner[header] == name:
                    continue
                elif header not in public:
                    errors.append(f"{where}, which is private to {owner[header]}")
                elif owner[header] not in allowed:
                    uses = ", ".join(sorted(allowed)) or "nothing"
                    errors.append(f"{where} of {owner[header]}, which {name} may not use (it uses {uses})")


def check_public_uses(includes, layers, owner, errors):
    for name, layer in layers.items():
        shown = set()
        for path in layer["headers"]:
            if path.startswith("generated/") or not (includes.source_dir / path).is_file():
                continue
            for _, _, header, _ in includes.of(path):
                if owner.get(header, name) != name:
                    shown.add(owner[header])
        for used in sorted(shown - set(layer["public"])):
            errors.append(f"layer {name}: a public header includes {used}, so it uses {used} PUBLIC")
        for used in sorted(set(layer["public"]) - shown):
            errors.append(f"layer {name}: no public header includes {used}, so it uses {used} PRIVATE")


def layer_of_folder(folders, path):
    """The layer whose folder holds `path` most closely, or None."""
    best = None
    for folder, name in folders.items():
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return folders.get(best)


def check_folders(source_dir, layers, owner, errors):
    """A folder is a layer: a layer's files lie in its folder, and the files in
    a layer's folder (outside the folders of the layers within it) are its own."""
    folders = {}
    for name, layer in layers.items():
        for folder in layer["folder"]:
            if folder in folders:
                errors.append(f"{folder}/: the folder of both {folders[folder]} and {name}")
            folders[folder] = name
    for path, name in sorted(owner.items()):
        if path.startswith("generated/"):
            continue
        home = layer_of_folder(folders, path)
        if home != name:
            where = f"the folder of {home}" if home else "no layer's folder"
            errors.append(f"{path}: a file of {name}, but it lies in {where}")
    for folder in sorted(folders):
        for file in sorted((source_dir / folder).rglob("*")):
            if file.suffix not in (".cpp", ".h") or not file.is_file():
                continue
            path = file.relative_to(source_dir).as_posix()
            if path not in owner and layer_of_folder(folders, path) == folders[folder]:
                errors.append(f"{path}: in no layer's list (add it to its folder's CMakeLists.txt)")


def program_files(source_dir):
    for root in PROGRAM_ROOTS:
        for file in sorted((source_dir / root).rglob("*")):
            if file.suffix in (".cpp", ".h") and file.is_file():
                yield file.relative_to(source_dir).as_posix()


def check_programs(includes, layers, owner, errors):
    """Tests, benchmarks and tools include the public headers of any layer, and
    the private ones of their own layer alone: the layer that names the
    nearest folder around them (tests/gdi/, tests/e2e/host_sdl/)."""
    public = {path for layer in layers.values() for path in layer["headers"]}
    for path in program_files(includes.source_dir):
        own = next((part for part in reversed(path.split("/")[1:-1]) if part in layers), None)
        for number, written, header, beside in includes.of(path):
            if beside or (header.split("/")[0] in PROGRAM_ROOTS and (includes.source_dir / header).is_file()):
                continue
            where = f"{path}:{number}: includes {written}"
            if header not in owner:
                errors.append(f"{where}, which no layer lists")
            elif header not in public and owner[header] != own:
                whose = f"a test of {own} reaches only {own}'s own" if own else "it belongs to no layer and reaches none"
                errors.append(f"{where}, which is private to {owner[header]} ({whose})")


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


def demangled(names):
    names = list(names)
    shown = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True).stdout.splitlines()
    return dict(zip(names, shown)) if len(shown) == len(names) else {name: name for name in names}


def reach(layers, name, seen=None):
    """Every layer whose code links into a program with `name`."""
    seen = set() if seen is None else seen
    for used in layers[name]["public"] + layers[name]["private"]:
        if used not in seen:
            seen.add(used)
            reach(layers, used, seen)
    return seen


def check_calls(layers, built, errors):
    definer = {}
    for name, (defined, _) in built.items():
        for symbol in defined:
            definer.setdefault(symbol, name)
    for name, (_, undefined) in built.items():
        allowed = reach(layers, name) | {name}
        for symbol in sorted(undefined - PROGRAM_SYMBOLS):
            owner = definer.get(symbol)
            if owner is not None and owner not in allowed:
                shown = demangled([symbol])[symbol]
                errors.append(f"layer {name} calls {shown}, which {owner} defines and {name} may not use")


def check_shipped(layers, built, errors):
    """A shipped program holds no test seam: it links no layer for tests, and
    nothing in it is of the tests' namespace or defined by such a layer."""
    for_tests = {name for name, layer in layers.items() if layer["tests"]}
    seams = set()
    for name in for_tests:
        seams |= built.get(name, (set(), set()))[0]
    for name, layer in layers.items():
        for program in layer["program"]:
            label = Path(program).name
            for used in sorted(reach(layers, name) & for_tests):
                errors.append(f"{label}: layer {name} uses {used}, which is for tests alone")
            listing = subprocess.run(["nm", "-P", program], capture_output=True, text=True, check=False)
            if listing.returncode != 0:
                errors.append(f"{label}: nm cannot read {program}")
                continue
            held = {line.split()[0] for line in listing.stdout.splitlines()
                    if len(line.split()) >= 2 and line.split()[1] not in ("U", "w", "v")}
            shown = demangled(sorted(held))
            for symbol in sorted(held):
                if symbol in seams or TEST_NAMESPACE in shown[symbol]:
                    errors.append(f"{label} holds {shown[symbol]}, a test seam: the shipped program has none")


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
    includes = Includes(source_dir, owner)
    check_includes(includes, layers, owner, errors)
    check_platform_below_saver(layers, errors)
    check_public_uses(includes, layers, owner, errors)
    check_folders(source_dir, layers, owner, errors)
    check_programs(includes, layers, owner, errors)
    built = {name: symbols(layer["code"]) for name, layer in layers.items() if layer["code"]}
    check_calls(layers, built, errors)
    check_shipped(layers, built, errors)
    check_headless(binaries, errors)
    for error in errors:
        print(error)
    if errors:
        return 1
    print(f"{len(layers)} layers, {len(owner)} files: every include follows the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
