# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by update_translations.sh and check_translations.sh (sourced, not run):
# how the program marks the texts it shows, and how they are extracted.
#
# The ways the code marks a message (extend this list when the code gains one):
#   Translate("...")                 the GTK layer's translation function
#   ui.Translate("...")              the core's UiPort (xgettext sees "Translate")
#   ChooseExportFile(w, "title", "name", f) the export chooser translates its title and
#                                    its default file name (arguments 2 and 3)
#   constants named in MESSAGE_CONSTANTS, whose value is a message id that
#   the code translates by name (ui.Translate(kInvalidSightWordsMessage))
# and the UI definition data/Tavlen.glade (its translatable="yes" properties).
# Any other argument of Translate(...) that is not a string literal must be one
# of PASS_THROUGH, the parameters of the functions above and of the translation
# function itself; check_translations.sh fails on any other, since xgettext
# cannot see the message behind it.

# shellcheck disable=SC2034  # the arrays are read by the scripts that source this file
KEYWORD_PASSES=(
  "--keyword=Translate --keyword=ChooseExportFile:2"
  "--keyword=ChooseExportFile:3"
)
MESSAGE_CONSTANTS=(kInvalidSightWordsMessage kInvalidDigraphsMessage kInvalidAffixesMessage kEmptyDivisionMessage
  kSignificantChangeMessage kInvalidDivisionMessage kOperationOutOfMemoryMessage
  kTextOutOfMemoryMessage kTextTooLargeMessage kProjectTooLargeMessage kProjectExpandsMessage
  kExportOutOfMemoryMessage)
PASS_THROUGH=(msgid message title suggestedName "ElementText(child)")

TEMPLATE=data/translations/Tavlen.pot

# The program's C++ sources: everything tracked or new, less the tests,
# benchmarks, fuzz targets and their support files, whose texts the user never sees.
program_sources() {
  git ls-files --cached --others --exclude-standard -- '*.cc' '*.h' |
    grep -Ev '(_test|_guitest|_bench|_fuzz)\.cc$|_test_support\.(h|cc)$|(^|/)(tests|bench|fuzz)/' |
    LC_ALL=C sort -u
}

# Prints "file:line: argument" for every Translate(...) whose argument is
# neither a string literal nor one of MESSAGE_CONSTANTS or PASS_THROUGH
# (declarations, whose argument begins with "const", are not calls).
unmarked_translations() {
  local known
  known=$(printf '%s\n' "${MESSAGE_CONSTANTS[@]}" "${PASS_THROUGH[@]}")
  # shellcheck disable=SC2046
  KNOWN="$known" perl -0777 -ne '
    BEGIN { %known = map { $_ => 1 } split /\n/, $ENV{KNOWN}; }
    while (/\bTranslate\s*\(\s*(?=[^"\s])/g) {
      my ($start, $depth, $i) = (pos, 1, pos);
      for (; $i < length && $depth > 0; ++$i) {
        my $c = substr($_, $i, 1);
        ++$depth if $c eq "(";
        --$depth if $c eq ")";
      }
      (my $arg = substr($_, $start, $i - 1 - $start)) =~ s/\s+$//;
      next if $arg eq "" || $arg =~ /^const\b/ || $known{$arg};
      my $line = (substr($_, 0, $start) =~ tr/\n//) + 1;
      print "$ARGV:$line: Translate($arg)\n";
    }' $(program_sources)
}

# Writes a fresh template to $1: the UI definition first, then the code in
# file order; the same input always gives the same file apart from its date.
extract_template() {
  local out=$1 scratch
  scratch=$(mktemp -d)
  program_sources >"$scratch/files"
  local common=(--from-code=UTF-8 --package-name=Tavlen --add-comments=TRANSLATORS:
                --sort-by-file)
  # The UI definition gives the header; each keyword pass over the code joins
  # its messages in.
  xgettext "${common[@]}" -o "$out" data/Tavlen.glade 2> >(grep -v 'fallback ITS rule file' >&2)
  local pass
  for pass in "${KEYWORD_PASSES[@]}"; do
    # shellcheck disable=SC2086  # each pass is a list of options
    xgettext "${common[@]}" -L C++ --join-existing --keyword= $pass -o "$out" -f "$scratch/files"
  done
  # A constant's literal is copied, with the lines it spans, into a file of its
  # own, from which every string is taken; its references then name the header.
  local name file line end
  for name in "${MESSAGE_CONSTANTS[@]}"; do
    read -r file line < <(grep -nE "\b$name\s*=" $(cat "$scratch/files") | head -1 |
                          awk -F: '{print $1, $2}')
    if [ -z "${file:-}" ]; then
      echo "The message constant $name is defined nowhere; remove it from MESSAGE_CONSTANTS" \
           "in scripts/translation_sources.sh." >&2
      rm -rf "$scratch"
      return 1
    fi
    end=$(awk -v from="$line" 'NR >= from && /;/ {print NR; exit}' "$file")
    sed -n "${line},${end}p" "$file" | sed 's/^[^"]*=//' >"$scratch/constant.cc"
    xgettext "${common[@]}" -L C++ --extract-all -o "$scratch/constant.pot" "$scratch/constant.cc"
    sed -i "s|^#: $scratch/constant.cc:[0-9]*|#: $file:$line|" "$scratch/constant.pot"
    xgettext "${common[@]}" --join-existing -o "$out" "$scratch/constant.pot"
  done
  rm -rf "$scratch"
}

# The template without its creation date, for comparing two extractions.
undated() { grep -v '^"POT-Creation-Date:' "$1"; }
