#!/usr/bin/env bash
# Installs what is missing, builds, and opens the program on a fresh copy of the bundled sample
# data in ./run (the bundled files stay clean). Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
rm -rf run
mkdir -p run
cp data/sample/*.txt run/
cd run
echo "作業フォルダ / working folder: $(pwd)"
exec ../build/stablora "$@"
