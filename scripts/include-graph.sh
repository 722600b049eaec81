#!/bin/sh
# Prints which layer folder uses which: one line "from -> to (number of uses)" per pair, for the
# product's folders and tools (tests left out). A use is an #include, a library linked in a
# build file (target_link_libraries of a target defined in another folder) or a source file of
# another folder compiled by path. Every arrow must point down the list in README.md's "Where
# the code lives".
#   include-graph.sh [--root DIR]           the graph
#   include-graph.sh --check [--root DIR]   nothing, or the arrows that point the wrong way with
#                                           where they come from (exit code 1)
# --root reads another tree than this script's own (the probes of tests/scripts use it).
set -eu
mode=graph
root=$(cd "$(dirname "$0")/.." && pwd)
while [ $# -gt 0 ]; do
    case "$1" in
    --check) mode=check ;;
    --root) root="$2"; shift ;;
    *) echo "usage: include-graph.sh [--check] [--root DIR]" >&2; exit 2 ;;
    esac
    shift
done

exec python3 - "$root" "$mode" <<'EOF'
import os, re, sys
from collections import defaultdict

root, mode = sys.argv[1], sys.argv[2]

# What each folder may use besides itself.
ALLOWED = {
    "common": [],
    "install/log": ["common"],
    "setup/config": ["common", "install/log"],
    "install": ["common", "install/log", "setup/config"],
    "setup": ["common", "install/log", "setup/config", "install", "resources"],
    "uninstall": ["common", "install/log", "resources"],
    "game": ["common"],
    "tools": ["common", "install/log", "setup/config", "install", "setup", "uninstall",
              "resources"],
}
SCANNED = ["common", "install", "setup", "uninstall", "game", "tools"]

def layer(path):
    path = path.replace("\\", "/").lstrip("./")
    for nested in ("install/log", "setup/config"):
        if path == nested or path.startswith(nested + "/"):
            return nested
    return path.split("/", 1)[0]

uses = defaultdict(list)  # (from, to) -> where: "file:line: what"

def note(source, line, target_path, what):
    a, b = layer(source), layer(target_path)
    if a != b:
        uses[(a, b)].append("%s:%d: %s" % (source, line, what))

def files_under(folders, names):
    for folder in folders:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs.sort()
            for name in sorted(files):
                if names(name):
                    yield os.path.relpath(os.path.join(base, name), root)

# Includes.
include = re.compile(r'^#include "([^"]+/[^"]+)"')
for source in files_under(SCANNED, lambda n: n.endswith((".cpp", ".h"))):
    with open(os.path.join(root, source), encoding="latin-1") as f:
        for number, text in enumerate(f, 1):
            m = include.match(text)
            if m:
                note(source, number, m.group(1), "#include \"%s\"" % m.group(1))

# Build files: commands with their arguments, comments dropped; nested parentheses kept.
def commands(text):
    text = re.sub(r'#[^\n]*', lambda m: " " * len(m.group(0)), text)
    for m in re.finditer(r'\b([A-Za-z_][A-Za-z0-9_]*)\s*\(', text):
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[i], 0)
            i += 1
        line = text.count("\n", 0, m.start()) + 1
        yield m.group(1).lower(), text[m.end():i - 1].split(), line

build_files = list(files_under(SCANNED + ["tests"], lambda n: n == "CMakeLists.txt"))
parsed = {}
defined = {}  # target -> folder of the build file that defines it
for build in build_files:
    with open(os.path.join(root, build), encoding="latin-1") as f:
        parsed[build] = list(commands(f.read()))
    for name, args, _ in parsed[build]:
        if name in ("add_library", "add_executable") and args and "$" not in args[0]:
            defined[args[0]] = os.path.dirname(build)

KEYWORDS = {"STATIC", "SHARED", "MODULE", "OBJECT", "INTERFACE", "WIN32", "EXCLUDE_FROM_ALL",
            "IMPORTED", "ALIAS", "GLOBAL", "PUBLIC", "PRIVATE", "LINK_PUBLIC", "LINK_PRIVATE",
            "MACOSX_BUNDLE"}

for build in build_files:
    if layer(build) == "tests":
        continue
    folder = os.path.dirname(build)
    variables = {}
    def expand(arg, depth=0):
        m = re.fullmatch(r'\$\{([A-Za-z0-9_]+)\}', arg)
        if m and m.group(1) in variables and depth < 10:
            return [x for v in variables[m.group(1)] for x in expand(v, depth + 1)]
        return [arg]
    for name, args, line in parsed[build]:
        if name == "set" and args:
            values = args[1:]
            if "CACHE" in values:
                values = values[:values.index("CACHE")]
            variables[args[0]] = values
        elif name in ("add_library", "add_executable", "target_sources"):
            for arg in (x for a in args[1:] for x in expand(a)):
                arg = arg.strip('"')
                if arg in KEYWORDS or "BINARY_DIR" in arg or arg.startswith("$<"):
                    continue
                if arg.startswith("${CMAKE_SOURCE_DIR}/"):
                    path = arg[len("${CMAKE_SOURCE_DIR}/"):]
                elif arg.startswith("${CMAKE_CURRENT_SOURCE_DIR}/"):
                    path = os.path.join(folder, arg[len("${CMAKE_CURRENT_SOURCE_DIR}/"):])
                elif "$" in arg:
                    continue
                else:
                    path = os.path.join(folder, arg)
                path = os.path.normpath(path)
                note(build, line, path, "compiles %s" % path)
        elif name == "target_link_libraries":
            for arg in (x for a in args[1:] for x in expand(a)):
                if arg in defined:
                    note(build, line, defined[arg] + "/", "links %s (%s)" % (arg, defined[arg]))

if mode == "graph":
    for (a, b) in sorted(uses):
        print("%-30s (%d)" % ("%s -> %s" % (a, b), len(uses[(a, b)])))
    sys.exit(0)
wrong = [(a, b) for (a, b) in sorted(uses) if b not in ALLOWED.get(a, [])]
if not wrong:
    sys.exit(0)
print("include-graph: arrows that point the wrong way:")
for a, b in wrong:
    print("%s -> %s (%d)" % (a, b, len(uses[(a, b)])))
    for where in uses[(a, b)][:3]:
        print("    " + where)
sys.exit(1)
EOF
