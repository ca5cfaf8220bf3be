#!/usr/bin/env bash
# Checks that the folders stay layered: nothing includes product/ (the shipped plug-ins, the top floor
# beside host/), the folders below plugin/ and remote/ include neither, remote/'s floors include only
# downwards (link, audio, synth), only the X11 backend includes Xlib, and no two folders include each
# other, however long the way round.
# The folder graph comes from the quoted #include lines of the sources git knows or would add (an
# include names a file by its path from the root); tests/, bench/ and tools/ stand above everything
# and are left out.
#   tools/check-layering.sh
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

# forbid <what> <pattern> <folder>...: fails on every include of the pattern in those folders.
forbid() {
  local what=$1 pattern=$2
  shift 2
  local hits
  hits=$(git grep --untracked -n -E "^[[:space:]]*#[[:space:]]*include[[:space:]]+\"$pattern" -- "$@" || true)
  if [ -n "$hits" ]; then
    echo "$hits"
    echo "$what" >&2
    status=1
  fi
}

forbid "a folder includes the shipped plug-ins' assembly, product/" 'product/' \
  platform model sections files stream remote gui plugin editor host
forbid "the layers below the plug-in include plugin/" 'plugin/' remote files model sections platform gui
forbid "the layers below the remote synthesizer include remote/" 'remote/' files model sections platform
# remote/, bottom up: the MIDI link, the audio link, the remote synthesizer on both.
forbid "the MIDI link includes the floors above it in remote/" 'remote/(audio|synth)/' remote/link
forbid "the audio link includes the remote synthesizer above it" 'remote/synth/' remote/audio

# Xlib belongs to the X11 backend, whose files carry X11 in their names.
xlib=$(git grep --untracked -l 'X11/Xlib.h' -- gui editor plugin | grep -v 'X11[^/]*$' || true)
if [ -n "$xlib" ]; then
  echo "$xlib"
  echo "portable GUI code includes Xlib" >&2
  status=1
fi

# Folder cycles: the strongly connected components of the folder graph with more than one folder.
cycles=$(git ls-files -z --cached --others --exclude-standard -- '*.h' '*.hpp' '*.cpp' '*.cc' '*.c' ':!tests/' ':!bench/' ':!tools/' | python3 -c '
import os, re, sys

include = re.compile(r"^\s*#\s*include\s+\"([^\"]+)\"")
edges = {}  # folder -> {folder it includes: first include line that shows it}
for path in sys.stdin.read().split("\0"):
    if not path:
        continue
    source = os.path.dirname(path)
    with open(path, errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = include.match(line)
            if not match or not os.path.isfile(match.group(1)):
                continue
            target = os.path.dirname(match.group(1))
            if target != source:
                edges.setdefault(source, {}).setdefault(target, f"{path}:{number}: {line.strip()}")

# Tarjan, iterative so that a deep graph cannot exhaust the recursion limit.
index, low, stack, on_stack, components = {}, {}, [], set(), []
for root in sorted(edges):
    if root in index:
        continue
    work = [(root, iter(sorted(edges.get(root, {}))))]
    index[root] = low[root] = len(index)
    stack.append(root)
    on_stack.add(root)
    while work:
        node, successors = work[-1]
        advanced = False
        for successor in successors:
            if successor not in index:
                index[successor] = low[successor] = len(index)
                stack.append(successor)
                on_stack.add(successor)
                work.append((successor, iter(sorted(edges.get(successor, {})))))
                advanced = True
                break
            if successor in on_stack:
                low[node] = min(low[node], index[successor])
        if advanced:
            continue
        work.pop()
        if work:
            low[work[-1][0]] = min(low[work[-1][0]], low[node])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                components.append(sorted(component))

# Each tangle is reported by one shortest way round from its first folder, an include line per step.
for component in components:
    start, members = component[0], set(component)
    came_from, queue = {}, [start]
    while start not in came_from:
        node = queue.pop(0)
        for target in sorted(edges.get(node, {})):
            if target in members and target not in came_from:
                came_from[target] = node
                queue.append(target)
    steps, node = [], start
    while True:
        steps.append(edges[came_from[node]][node])
        node = came_from[node]
        if node == start:
            break
    print("include cycle among " + ", ".join(component) + ", for one:")
    for shown in reversed(steps):
        print("  " + shown)
')
if [ -n "$cycles" ]; then
  echo "$cycles"
  status=1
fi

exit "$status"
