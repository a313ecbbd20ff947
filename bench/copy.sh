#!/bin/sh
# Copies a stream of SIZE_MB megabytes (default 100) from standard input to standard output
# three ways, with paired runs under hyperfine: cat, qel with read and write on a 64 KB buffer
# (copy_blocks.qel), and qel with fgetc and fputc (copy_bytes.qel). Run by hand, after make.
#   bench/copy.sh [QEL] [SIZE_MB]
set -e
here=$(cd "$(dirname "$0")" && pwd)
qel=$(realpath "${1:-$here/../build/qel}")
size=${2:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c "${size}M" /dev/urandom > "$work/in"
for prog in copy_blocks copy_bytes; do
  "$qel" "$here/$prog.qel" < "$work/in" > "$work/out"
  cmp -s "$work/in" "$work/out" || { echo "$prog: the copy differs" >&2; exit 1; }
done
# Output goes to /dev/null, which is no regular file: cat copies with read and write too.
hyperfine --warmup 1 --runs "${RUNS:-5}" \
  -n cat "cat < $work/in > /dev/null" \
  -n read/write "$qel $here/copy_blocks.qel < $work/in > /dev/null" \
  -n fgetc/fputc "$qel $here/copy_bytes.qel < $work/in > /dev/null"
