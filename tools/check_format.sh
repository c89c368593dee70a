#!/usr/bin/env bash
# Fails when a C++ source differs from .clang-format, naming each such file;
# `clang-format -i FILE` puts one right.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -d '' sources < <(find src tools tests \( -name '*.cpp' -o -name '*.h' \) -print0)
bad=$(printf '%s\0' "${sources[@]}" |
    xargs -0 -P "$(nproc)" -I{} sh -c 'clang-format --dry-run --Werror "$1" >/dev/null 2>&1 || echo "  $1"' sh {} |
    sort)
if [ -n "$bad" ]; then
    echo "Not formatted as .clang-format says (clang-format -i puts them right):" >&2
    echo "$bad" >&2
    exit 1
fi
echo "format: ${#sources[@]} sources as .clang-format says"
