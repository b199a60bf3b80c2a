#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the layering of the source tree (README, "Layering"): the GTK-free
# core (base/, analysis/, lessons/, project/), the printable plan (plan/), the GTK
# program (ui/) and the command-line tool (cli/) on top of it. Fails, naming each
# offending line, when
#   - a file outside ui/ (and the GUI test support in tests/ and the window
#     benchmarks in bench/) includes GTK, GDK, GLib, Pango or gtkmm, except
#     that plan/ draws with cairo and Pango;
#   - a file outside ui/ and plan/ includes libxml2 or libzip (the UI
#     definition's element tree; the XML and the ZIP container of the primer
#     draft);
#   - a folder includes a folder it may not: base/ only base/; analysis/ also
#     base/; lessons/ and project/ also analysis/; plan/ the core and itself;
#     cli/ and ui/ the core, plan/ and themselves; never each other. Tests and benchmarks and their helpers (*_test.cc,
#     *_guitest.cc, *_bench.cc, *_fuzz.cc, *_test_support.h and the CPython
#     peer project/python_peer.h) may also use the whole core, tests/ and bench/,
#     and the window benchmarks of bench/ the program (ui/, plan/) too;
#   - the program (ui/) or tavlen-cli (cli/) assigns a field of the analysis
#     record (an object named analysis, analysis_, analysis() or record) or
#     changes one in place: the record changes only through the core's
#     operations, which keep its change flags. Tests and benchmarks may set
#     up a record as they need;
#   - a file of ui/ includes, directly or through others, a file that
#     includes it: the files of one name (x.h and x.cc) count as one, and
#     their include graph has no cycle.
set -euo pipefail
cd "$(dirname "$0")/.."

failures=0
fail() {
  echo "layering: $1" >&2
  failures=$((failures + 1))
}

gtk='#include <(gtkmm|gtk/|gdk/|gdkmm|glibmm|glib|giomm|gio/|pango|cairo|atk|X11/)'
while IFS= read -r line; do
  fail "GTK outside ui/: $line"
done < <(grep -nE "$gtk" --include='*.h' --include='*.cc' -r base analysis lessons project cli bench tests \
  | grep -vE '^(tests/gui_test_|bench/([a-z_]+_bench\.cc|window_bench_support\.h):)' || true)

# plan/ may use cairo and Pango (the C libraries, which need no display), nothing of GTK.
toolkit='#include <(gtkmm|gtk/|gdk/|gdkmm|glibmm|glib|giomm|gio/|pangomm|cairomm|atk|X11/)'
while IFS= read -r line; do
  fail "GTK in plan/: $line"
done < <(grep -nE "$toolkit" --include='*.h' --include='*.cc' -r plan || true)

# libxml2 and libzip: the UI definition in ui/, the primer draft in plan/.
while IFS= read -r line; do
  fail "libxml2 or libzip outside ui/ and plan/: $line"
done < <(grep -nE '#include <(libxml/|zip\.h>)' --include='*.h' --include='*.cc' -r base analysis lessons project cli bench tests || true)

allowed_for() {
  case "$1" in
    base) echo "base" ;;
    analysis) echo "base analysis" ;;
    lessons) echo "base analysis lessons" ;;
    project) echo "base analysis project" ;;
    plan) echo "base analysis lessons project plan" ;;
    cli) echo "base analysis lessons project plan cli" ;;
    ui) echo "base analysis lessons project plan ui" ;;
    bench) echo "base analysis lessons project bench" ;;
    tests) echo "base analysis lessons project plan tests ui" ;;
  esac
}

for folder in base analysis lessons project plan cli ui bench tests; do
  allowed=" $(allowed_for "$folder") "
  while IFS= read -r hit; do
    file=${hit%%:*}
    included=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$hit")
    case "$file" in
      bench/*_bench.cc | bench/window_bench_support.h)
        ok="$allowed plan ui tests " ;;
      *_test.cc | *_guitest.cc | *_bench.cc | *_fuzz.cc | *_test_support.h | project/python_peer.h)
        ok="$allowed base analysis lessons project tests bench " ;;
      *) ok="$allowed" ;;
    esac
    [[ "$ok" == *" $included "* ]] || fail "$folder/ may not include $included/: $hit"
  done < <(grep -nE '#include "[a-z_]+/' --include='*.h' --include='*.cc' -r "$folder" || true)
done

# The record's fields: those analysis/record_fields.h names, and the members
# that hold the late ones and the fields' order.
fields=$(sed -nE 's/^ *visit\("([A-Za-z]+)", &(WordAnalysis|TeachingOrderFields)::.*/\1/p' \
  analysis/record_fields.h | paste -sd'|')
fields="$fields|sfmOnlyLines|teaching|fieldOrder"
record='\b(analysis_?(\(\))?|record)(\.|->)'
assignment='\s*([-+*/|&]?=[^=]|\+\+|--)'
in_place='\.(reset|clear|set|push_back|emplace_back|emplace|insert|erase|swap|truncate)\('
while IFS= read -r line; do
  fail "a record field changed outside the core: $line"
done < <(grep -nE "$record($fields)((\.|->)\w+)*($assignment|$in_place)" \
  --include='*.h' --include='*.cc' -r ui cli \
  | grep -vE '^[^:]*(_test\.cc|_guitest\.cc|_bench\.cc|_test_support\.h):' || true)

# The include graph of ui/, one node per name.
edges=$(for f in ui/*.h ui/*.cc; do
  from=$(basename "${f%.*}")
  { grep -oE '^#include "ui/[a-z_]+\.h"' "$f" || true; } | sed -E 's|.*"ui/([a-z_]+)\.h"|\1|' |
    while IFS= read -r to; do [ "$to" = "$from" ] || echo "$from $to"; done
done | sort -u)
while IFS=' ' read -r a b; do
  [ "$a" \< "$b" ] && grep -qx "$b $a" <<<"$edges" && fail "ui/$a and ui/$b include each other"
done <<<"$edges"
loops=$(tsort <<<"$edges" 2>&1 >/dev/null |
  awk '/input contains a loop/ { if (n > 2) print l; l = ""; n = 0; next }
       { l = l " ui/" $2; ++n } END { if (n > 2) print l }' || true)
while IFS= read -r loop; do
  [ -n "$loop" ] && fail "an include cycle in ui/ through$loop"
done <<<"$loops"

if [ "$failures" -ne 0 ]; then
  echo "layering: $failures problem(s); see README.md, \"Layering\"" >&2
  exit 1
fi
echo "layering: ok"
