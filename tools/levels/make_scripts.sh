#!/bin/bash
# Writes tests/content/scripts/LEVEL-KIND.input from every plan tests/content/plans/LEVEL-KIND.plan (or only
# the plans of the levels named), by playing each plan in the game with pellimor_plan.
#   tools/levels/make_scripts.sh BUILD_DIR [LEVEL...]
set -u
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: make_scripts.sh BUILD_DIR [LEVEL...]}
shift
status=0
for plan in "$here"/tests/content/plans/*.plan; do
    base=$(basename "$plan" .plan)
    level=${base%-*}
    if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "$level"; then continue; fi
    "$build/pellimor_plan" "$level" "$plan" "$here/tests/content/scripts/$base.input" --assets "$here/assets" || status=1
done
exit $status
