#!/usr/bin/env bash
# The shipped program carries no test code: nm finds no symbol of the
# headless backend or of its test driver in it.
# Usage: no_headless_code.sh PROGRAM
set -euo pipefail
program=$1

symbols=$(nm -C "$program")
# A program without symbols would pass for clean: the backend it does carry
# must show.
if ! grep -q 'w32::GtkBackend' <<<"$symbols"; then
  echo "nm shows no symbol of the GTK backend in $program, so it cannot tell what else is there"
  exit 1
fi
if found=$(grep -i -e headless -e 'w32::testing' <<<"$symbols"); then
  echo "$program holds $(wc -l <<<"$found") symbols of the headless backend or the test driver:"
  echo "$found"
  exit 1
fi
echo "$program holds no headless code"
