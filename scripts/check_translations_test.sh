#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of update_translations.sh and check_translations.sh on a small fixture
# repository that marks messages in every way the program does: the check must
# pass on the fixture as made, and fail, saying why, on each fault below.
set -uo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0
N=$'\u202f'  # narrow no-break space

make_fixture() {
  local dir=$1
  mkdir -p "$dir"/{analysis,app,data/translations/fr_FR,scripts}
  cp "$scripts"/{translation_sources.sh,update_translations.sh,check_translations.sh,check_catalog_texts.py} \
     "$dir/scripts/"
  # The fixture defines two of the program's message constants; the list it
  # checks is cut to those two, whatever the program's own list holds.
  perl -0pi -e 's/MESSAGE_CONSTANTS=\([^)]*\)/MESSAGE_CONSTANTS=(kInvalidSightWordsMessage kInvalidDigraphsMessage)/' \
    "$dir/scripts/translation_sources.sh"
  cat >"$dir/analysis/sight_words.h" <<'EOF'
inline constexpr const char* kInvalidSightWordsMessage =
    "Sight words must be unique.\n\n"
    "Please try again.";
EOF
  cat >"$dir/analysis/teaching_order.h" <<'EOF'
inline constexpr const char* kInvalidDigraphsMessage = "Bad digraphs.";
EOF
  cat >"$dir/app/window.cc" <<'EOF'
std::string Translate(const std::string& msgid) { return Lookup(msgid); }
std::string ChooseExportFile(Window& w, const char* title, const char* suggestedName, Filter f) {
  Chooser c(Translate(title), Translate(suggestedName));
}
void Window::Show(const UiPort& ui) {
  Message(Translate("Save changes?"), ui.Translate("Error reading project: ") + detail);
  Status(ReplaceBraces(Translate("Texts: {}"), n));
  ui.Translate(kInvalidSightWordsMessage);
  ChooseExportFile(*this, "Save word list as...", "WordList.txt", kWordListFilter);
}
EOF
  cat >"$dir/app/window_test.cc" <<'EOF'
TEST(Window, Shows) { EXPECT_EQ(Translate("Only in a test"), "x"); }
EOF
  cat >"$dir/data/Tavlen.glade" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<interface>
  <object class="GtkMenuItem" id="fileMenuItem">
    <property name="label" translatable="yes">_File</property>
    <property name="use_underline">True</property>
  </object>
  <object class="GtkLabel" id="emptyLabel">
    <property name="label" translatable="yes">&lt;i&gt;empty&lt;/i&gt;</property>
    <property name="name">notTranslated</property>
  </object>
</interface>
EOF
  cat >"$dir/data/translations/fr_FR/Tavlen.po" <<EOF
msgid ""
msgstr ""
"Project-Id-Version: Tavlen\n"
"Language: fr_FR\n"
"Content-Type: text/plain; charset=UTF-8\n"

msgid "_File"
msgstr "_Fichier"

msgid "<i>empty</i>"
msgstr "<i>vide</i>"

msgid "Save changes?"
msgstr "Enregistrer les modifications${N}?"

msgid "Error reading project: "
msgstr "Erreur de lecture du projet${N}: "

msgid "Texts: {}"
msgstr "Textes${N}: {}"

msgid ""
"Sight words must be unique.\n"
"\n"
"Please try again."
msgstr ""
"Chaque mot global ne doit être donné qu’une fois.\n"
"\n"
"Veuillez réessayer."

msgid "Bad digraphs."
msgstr "Digrammes non valides."

msgid "Save word list as..."
msgstr "Enregistrer la liste de mots sous…"

msgid "WordList.txt"
msgstr "ListeMots.txt"
EOF
  (cd "$dir" && git init -q && git add -A && bash scripts/update_translations.sh >/dev/null)
}

report() {  # report NAME OK [DETAIL]
  if [ "$2" = ok ]; then
    passes=$((passes + 1))
  else
    failures=$((failures + 1))
    echo "FAIL: $1${3:+: $3}"
  fi
}

make_fixture "$work/base"

# The fixture as made: every way of marking a message reaches the template,
# test files do not, and the check passes.
out=$(bash "$work/base/scripts/check_translations.sh" "$work/base" 2>&1)
[ $? -eq 0 ] && report "clean fixture passes" ok || report "clean fixture passes" no "$out"
template=$(msgcat --no-wrap "$work/base/data/translations/Tavlen.pot")
for msgid in '"_File"' '"<i>empty</i>"' '"Save changes?"' '"Error reading project: "' \
             '"Texts: {}"' '"Sight words must be unique.\n\nPlease try again."' \
             '"Bad digraphs."' '"Save word list as..."' '"WordList.txt"'; do
  flat=$(printf '%s\n' "$template" | awk '/^msgid/{m=$0; sub(/^msgid /,"",m); getline;
         while ($0 ~ /^"/) { m = m $0; getline } gsub(/""/, "", m); print m}')
  if grep -qxF -- "$msgid" <<<"$flat"; then report "template has $msgid" ok
  else report "template has $msgid" no "not extracted"; fi
done
grep -q 'Only in a test' <<<"$template" && report "test files left out" no "extracted" \
  || report "test files left out" ok

# Each case: a name, a change to a copy of the fixture, and a text the check's
# output must contain.
cases=(
  "new message in the code|echo 'void F() { Translate(\"Brand new\"); }' >>app/window.cc|disagrees with the code"
  "new text in the UI definition|sed -i 's/_File</_Files</' data/Tavlen.glade|disagrees with the code"
  "changed message constant|sed -i 's/Bad digraphs/Wrong digraphs/' analysis/teaching_order.h|disagrees with the code"
  "message constant gone|sed -i 's/kInvalidDigraphsMessage/kOther/' analysis/teaching_order.h|defined nowhere"
  "translation of a variable|echo 'void G(const char* t) { Translate(t); }' >>app/window.cc|xgettext cannot see"
  "untranslated message|sed -i 's/^msgstr \"ListeMots.txt\"/msgstr \"\"/' data/translations/fr_FR/Tavlen.po|are untranslated"
  "message missing from the catalog|sed -i '/^msgid \"WordList.txt\"/,+1d' data/translations/fr_FR/Tavlen.po|are untranslated"
  "fuzzy message|sed -i 's/^msgid \"WordList.txt\"/#, fuzzy\n&/' data/translations/fr_FR/Tavlen.po|are fuzzy"
  "placeholder lost|sed -i 's/Textes${N}: {}/Textes/' data/translations/fr_FR/Tavlen.po|placeholders"
  "line break lost|sed -i 's/une fois.\\\\n\"/une fois.\"/' data/translations/fr_FR/Tavlen.po|line breaks"
  "trailing space lost|sed -i 's/du projet${N}: \"/du projet${N}:\"/' data/translations/fr_FR/Tavlen.po|spaces at the start or end"
  "markup changed|sed -i 's#<i>vide</i>#<b>vide</b>#' data/translations/fr_FR/Tavlen.po|markup tags"
  "mnemonic lost|sed -i 's/_Fichier/Fichier/' data/translations/fr_FR/Tavlen.po|mnemonic"
  "ordinary space before a question mark|sed -i 's/modifications${N}?/modifications ?/' data/translations/fr_FR/Tavlen.po|ordinary space before \"?\""
  "no space before a colon|sed -i 's/Textes${N}:/Textes:/' data/translations/fr_FR/Tavlen.po|no space before \":\""
  "no space before a colon after a placeholder|sed -i 's/Textes${N}: {}/« {} »: Textes/' data/translations/fr_FR/Tavlen.po|no space before \":\""
  "colon glued to the next word|sed -i 's/Textes${N}: {}/Textes:{}/' data/translations/fr_FR/Tavlen.po|no space before \":\""
  "broken catalog|echo 'msgid \"x' >>data/translations/fr_FR/Tavlen.po|msgfmt --check fails"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name change expected <<<"$entry"
  dir="$work/case"
  rm -rf "$dir" && cp -r "$work/base" "$dir"
  (cd "$dir" && eval "$change")
  out=$(bash "$dir/scripts/check_translations.sh" "$dir" 2>&1)
  status=$?
  if [ $status -eq 0 ]; then
    report "$name" no "the check passed"
  elif ! grep -qF -- "$expected" <<<"$out"; then
    report "$name" no "the check failed without saying \"$expected\": $out"
  else
    report "$name" ok
  fi
done

# The round trip the lead makes after a merge: the update script takes a new
# message into template and catalog (the check then asks for its translation),
# and once it is translated the check passes again.
dir="$work/roundtrip"
cp -r "$work/base" "$dir"
(cd "$dir" && echo 'void F() { Translate("Brand new"); }' >>app/window.cc &&
 bash scripts/update_translations.sh >/dev/null)
out=$(bash "$dir/scripts/check_translations.sh" "$dir" 2>&1)
if [ $? -ne 0 ] && grep -q 'are untranslated' <<<"$out" && ! grep -q 'disagrees' <<<"$out"; then
  report "update takes a new message in" ok
else
  report "update takes a new message in" no "$out"
fi
python3 - "$dir/data/translations/fr_FR/Tavlen.po" <<'EOF'
import sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
open(path, "w", encoding="utf-8").write(
    text.replace('msgid "Brand new"\nmsgstr ""', 'msgid "Brand new"\nmsgstr "Tout neuf"'))
EOF
out=$(bash "$dir/scripts/check_translations.sh" "$dir" 2>&1)
[ $? -eq 0 ] && report "translated new message passes" ok || report "translated new message passes" no "$out"
before=$(md5sum "$dir"/data/translations/Tavlen.pot "$dir"/data/translations/fr_FR/Tavlen.po)
sleep 1
(cd "$dir" && bash scripts/update_translations.sh >/dev/null)
after=$(md5sum "$dir"/data/translations/Tavlen.pot "$dir"/data/translations/fr_FR/Tavlen.po)
[ "$before" = "$after" ] && report "a second update changes nothing" ok \
  || report "a second update changes nothing" no "files rewritten"

echo "check_translations: $passes passed, $failures failed"
[ $failures -eq 0 ]
