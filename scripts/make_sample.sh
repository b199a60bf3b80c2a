#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the sample project data/Sample/sample-lingala.tvdata, which Help >
# Open Sample Project copies into the user's folder and opens. Run it again
# whenever the program's analysis or the project file changes:
#
#   bash scripts/make_sample.sh [TAVLEN-CLI]   (default: build/tavlen-cli)
#
# The sample is the Lingala text of the Universal Declaration of Human Rights
# (testdata/udhr/lin_lin_tones.txt) analysed as a literacy worker would start:
# tone marks taught as letters of their own, the noun-class and verb prefixes
# declared as affixes, the prenasalised consonants and ny declared as
# digraphs, one word divided and one loan word excluded by hand, a lesson of
# two sight words, and the texts of three lessons (data/Sample/source/), made
# of words and phrases of the declaration that learners can read there.
# The same inputs always give the same file.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
cli=$(realpath "${1:-build/tavlen-cli}")
[ -x "$cli" ] || { echo "No tavlen-cli at $cli; build it first (make build)." >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The project keeps the text's path as given: a plain name, the same on
# every machine.
cp testdata/udhr/lin_lin_tones.txt "$scratch/declaration-lingala.txt"
source=$root/data/Sample/source
(cd "$scratch" && "$cli" analyse \
  --separate-diacritics \
  --affixes "ko- ba- bo- ma- li- mo- mi- bi-" \
  --digraphs "mb mp nd ng nk ns nt ny nz" \
  --divide "ekólo=e- kólo" \
  --exclude tekniki \
  --sight-words "3:moto bato" \
  --lesson-text "#1=$source/lesson-sight-words-1.txt" \
  --lesson-text "◌́=$source/lesson-high-tone.txt" \
  --lesson-text "◌̌=$source/lesson-rising-tone.txt" \
  --project sample.tvdata \
  declaration-lingala.txt >/dev/null 2>"$scratch/messages") || {
  cat "$scratch/messages" >&2
  exit 1
}
cp "$scratch/sample.tvdata" data/Sample/sample-lingala.tvdata
echo "Wrote data/Sample/sample-lingala.tvdata"
