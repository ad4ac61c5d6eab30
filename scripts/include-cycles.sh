#!/usr/bin/env bash
# Lists every include cycle between the game's source files and fails when there is one.
# A file and its header count as one unit (battle/BattleEnemy.h and .cpp are "battle/BattleEnemy"),
# so "A.cpp includes B.h while B.cpp includes A.h" is a cycle too. Scanned: every .h and .cpp below
# ROOT (default: the repository) except engine/ (whose node, component, scene and game form one
# model on purpose), tests/, build folders and hidden folders. Includes are "folder/File.h" from ROOT.
#
#   scripts/include-cycles.sh [ROOT]     exit 0: no cycle; 1: cycles (listed); 2: nothing to scan
#
# A child reports to its owner through a callback (std::function) the owner sets, or through the
# engine's listeners; a declaration two units share belongs in the lower one or a common header.
set -eu
root=${1:-"$(dirname "$0")/.."}
cd "$root"
files=$(find . -type d \( -path ./engine -o -path ./tests -o -name 'build*' -o -name '.?*' \) -prune -o \
  -type f \( -name '*.h' -o -name '*.cpp' \) -print | sed 's|^\./||' | LC_ALL=C sort)
if [ -z "$files" ]; then
  echo "include-cycles: no .h or .cpp files below $root" >&2
  exit 2
fi
# One line per include of a scanned file: "including-file included-file".
for f in $files; do
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$f" | while read -r inc; do
    case $inc in engine/* | tests/*) continue ;; esac
    if [ -f "$inc" ]; then echo "$f $inc"; fi
  done
done | awk '
function unit(path) { sub(/\.(h|cpp)$/, "", path); return path }
{
    from = unit($1); to = unit($2)
    nodes[from] = 1; nodes[to] = 1
    if (from == to || ((from, to) in seen)) next
    seen[from, to] = $1 " includes " $2
    out[from, ++degree[from]] = to
}
# Tarjan: each strongly connected part of more than one unit is a cycle.
function visit(v,    i, w, size, j, u) {
    index_[v] = ++counter; low[v] = counter; stack[++depth] = v; onStack[v] = 1
    for (i = 1; i <= degree[v]; i++) {
        w = out[v, i]
        if (!(w in index_)) { visit(w); if (low[w] < low[v]) low[v] = low[w] }
        else if (onStack[w] && index_[w] < low[v]) low[v] = index_[w]
    }
    if (low[v] != index_[v]) return
    size = 0
    do { w = stack[depth--]; onStack[w] = 0; part[++size] = w } while (w != v)
    if (size == 1) return
    cycles++
    printf "include cycle %d, %d units:\n", cycles, size
    for (i = 1; i <= size; i++) member[part[i]] = cycles
    for (i = 1; i <= size; i++) {
        u = part[i]
        for (j = 1; j <= degree[u]; j++)
            if (member[out[u, j]] == cycles) printf "  %s\n", seen[u, out[u, j]]
    }
}
END {
    for (v in nodes) if (!(v in index_)) visit(v)
    if (cycles) { printf "%d include cycle(s) between game files\n", cycles; exit 1 }
    print "no include cycle between game files"
}'
