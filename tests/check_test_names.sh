#!/bin/sh
# Fails when a test of the build in $2 (listed by the ctest in $1) carries
# a printed parameter in its name, or when two tests share a name.
set -eu
ctest=$1
build=$2
names=$(cd "$build" && "$ctest" -N 2>/dev/null | sed -n 's/^ *Test  *#[0-9]*: //p')
if [ -z "$names" ]; then
    echo "no tests listed in $build" >&2
    exit 1
fi
status=0
printed=$(printf '%s\n' "$names" | grep -e 'GetParam()' -e '-byte object' || true)
if [ -n "$printed" ]; then
    printf 'names holding a printed parameter:\n%s\n' "$printed" >&2
    status=1
fi
twice=$(printf '%s\n' "$names" | sort | uniq -d)
if [ -n "$twice" ]; then
    printf 'names given twice:\n%s\n' "$twice" >&2
    status=1
fi
exit $status
