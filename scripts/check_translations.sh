#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when the message template data/translations/Tavlen.pot disagrees with
# the code and the UI definition, when a catalog has an untranslated or fuzzy
# message, or when a translation loses a placeholder, a line break, markup or
# (in French) the narrow no-break space before ":", ";", "?" and "!".
# Usage: scripts/check_translations.sh [REPOSITORY]  (default: this one)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "${1:-$here/..}"
source "$here/translation_sources.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
fail() { echo "$*" >&2; status=1; }

unmarked=$(unmarked_translations)
if [ -n "$unmarked" ]; then
  fail "These calls translate a text that xgettext cannot see:"
  echo "$unmarked" >&2
  fail "Pass the message as a string literal, or name the constant or parameter in" \
       "scripts/translation_sources.sh (MESSAGE_CONSTANTS, or a keyword pass for the caller)."
fi

if ! extract_template "$scratch/fresh.pot"; then
  fail "The messages could not be extracted (see above)."
elif [ ! -f "$TEMPLATE" ]; then
  fail "$TEMPLATE is missing: run scripts/update_translations.sh and commit it."
elif ! diff -u <(undated "$TEMPLATE") <(undated "$scratch/fresh.pot") >"$scratch/template.diff"; then
  head -60 "$scratch/template.diff" >&2
  fail "$TEMPLATE disagrees with the code and the UI definition (diff above, - committed," \
       "+ fresh): run scripts/update_translations.sh, translate what it reports, and commit."
fi

for po in data/translations/*/Tavlen.po; do
  [ -e "$po" ] || continue
  if ! msgfmt --check -o /dev/null "$po" 2>"$scratch/msgfmt.log"; then
    cat "$scratch/msgfmt.log" >&2
    fail "$po: msgfmt --check fails (above)."
    continue
  fi
  # Messages of the template that the catalog lacks count as untranslated.
  msgmerge --quiet --no-fuzzy-matching -o "$scratch/merged.po" "$po" "$scratch/fresh.pot"
  for kind in untranslated only-fuzzy; do
    # Everything after the header entry, which ends at the first empty line.
    msgattrib --"$kind" --no-obsolete "$scratch/merged.po" | sed '1,/^$/d' >"$scratch/list"
    if [ -s "$scratch/list" ]; then
      cat "$scratch/list" >&2
      what=${kind#only-}
      fail "$po: the messages above are $what: run scripts/update_translations.sh," \
           "translate them (and remove the fuzzy marks), and commit."
    fi
  done
done

shopt -s nullglob
catalogs=(data/translations/*/Tavlen.po)
if [ ${#catalogs[@]} -gt 0 ] && ! python3 "$here/check_catalog_texts.py" "${catalogs[@]}" >&2; then
  fail "Mend the translations above: each keeps the placeholders, line breaks, spaces at" \
       "either end, markup and mnemonic of its message id."
fi

[ $status -eq 0 ] && echo "Translations: the template matches the code, every catalog is complete."
exit $status
