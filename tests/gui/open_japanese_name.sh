#!/usr/bin/env bash
# File > Open of a price file whose name is Japanese, on a UTF-8 file
# system: the chosen name must reach the reader as the file system's own
# bytes, so the chart shows as for any other name.
#
#   open_japanese_name.sh PROGRAM GUI_PICTURE RENDER_CHART PRICE_FILE OUTPUT_DIR GUI_KEYMAP
set -euo pipefail
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
named="$dir/価格データ.tsv"
cp "$4" "$named"
bash "$(dirname "$0")/open_sample.sh" "$1" "$2" "$3" "$named" "$5" "$6"
