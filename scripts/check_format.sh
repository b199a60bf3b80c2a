#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a C++ file of the repository is not formatted as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  echo "clang-format is missing (scripts/setup.sh installs it)." >&2
  exit 1
fi
git ls-files -z '*.cc' '*.h' | xargs -0 clang-format --dry-run --Werror
