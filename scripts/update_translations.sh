#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Extracts every message the program shows (code and UI definition) into the
# template data/translations/Tavlen.pot and merges the template into every
# catalog data/translations/<code>/Tavlen.po. New messages then stand
# untranslated in the catalogs, changed ones as fuzzy with their previous
# English text (#| msgid): translate them, remove the "fuzzy" mark, and run
# scripts/check_translations.sh. The template is rewritten only when its
# messages changed, and a catalog only when the merge changed it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/translation_sources.sh

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
extract_template "$scratch/Tavlen.pot"
if [ -f "$TEMPLATE" ] && cmp -s <(undated "$TEMPLATE") <(undated "$scratch/Tavlen.pot"); then
  echo "$TEMPLATE: unchanged"
else
  cp "$scratch/Tavlen.pot" "$TEMPLATE"
  echo "$TEMPLATE: updated"
fi

for po in data/translations/*/Tavlen.po; do
  msgmerge --quiet --update --backup=none --previous "$po" "$TEMPLATE"
  echo "$po: $(msgfmt --statistics -o /dev/null "$po" 2>&1)"
done

unmarked=$(unmarked_translations)
if [ -n "$unmarked" ]; then
  echo "These calls translate a text that xgettext cannot see:" >&2
  echo "$unmarked" >&2
  echo "Pass the message as a string literal, or name the constant or parameter in" \
       "scripts/translation_sources.sh (MESSAGE_CONSTANTS, or a keyword pass for the caller)." >&2
  exit 1
fi
