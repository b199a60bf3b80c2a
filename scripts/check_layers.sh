#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the layering of the source tree (README, "Layering"): the GTK-free
# core (base/, analysis/, lessons/, project/), the printable plan (plan/), the GTK
# program (ui/) and the command-line tool (cli/) on top of it. Fails, naming each
# offending line, when
#   - a file outside ui/ (and the GUI test support in tests/) includes GTK,
#     GDK, GLib, Pango or gtkmm, except that plan/ draws with cairo and Pango;
#   - a file outside ui/ and plan/ includes libxml2 or libzip (the UI
#     definition's element tree; the XML and the ZIP container of the primer
#     draft);
#   - a folder includes a folder it may not: base/ only base/; analysis/ also
#     base/; lessons/ and project/ also analysis/; plan/ the core and itself;
#     cli/ and ui/ the core, plan/ and themselves; never each other. Tests and benchmarks and their helpers (*_test.cc,
#     *_guitest.cc, *_bench.cc, *_fuzz.cc, *_test_support.h and the CPython
#     peer project/python_peer.h) may also use the whole core, tests/ and bench/.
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
  | grep -vE '^tests/gui_test_' || true)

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
      *_test.cc | *_guitest.cc | *_bench.cc | *_fuzz.cc | *_test_support.h | project/python_peer.h)
        ok="$allowed base analysis lessons project tests bench " ;;
      *) ok="$allowed" ;;
    esac
    [[ "$ok" == *" $included "* ]] || fail "$folder/ may not include $included/: $hit"
  done < <(grep -nE '#include "[a-z_]+/' --include='*.h' --include='*.cc' -r "$folder" || true)
done

if [ "$failures" -ne 0 ]; then
  echo "layering: $failures problem(s); see README.md, \"Layering\"" >&2
  exit 1
fi
echo "layering: ok"
