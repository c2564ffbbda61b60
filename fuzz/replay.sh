#!/usr/bin/env bash
# Replays every kept regression input of one fuzz target once; fails on the
# first that still finds a fault.
#
#   fuzz/replay.sh FUZZER REGRESSION_FOLDER
set -euo pipefail
fuzzer=$1
folder=$2
shopt -s nullglob
inputs=("$folder"/*)
[ ${#inputs[@]} -eq 0 ] && { echo "no regression inputs in $folder"; exit 0; }
exec "$fuzzer" -runs=1 "${inputs[@]}"
