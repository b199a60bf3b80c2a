#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file, build file or script reaches outside the repository
# for its inputs (a developer machine may have folders beside the checkout that
# a user's clone has not).
set -euo pipefail
cd "$(dirname "$0")/.."
if git grep -n -E '\.\./(shared|corpus)' -- ':!testdata' ':!scripts/check_standalone.sh'; then
  echo "These lines reach outside the repository; copy what they need into testdata/." >&2
  exit 1
fi
