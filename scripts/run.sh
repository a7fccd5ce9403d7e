#!/usr/bin/env bash
# Installs what is missing, builds, and opens the program on the data folder ./run. The first
# time (or when run/ holds no data) the bundled sample data is copied there; after that run/ is
# the person's own: every horse registered there is still there the next time. `--fresh` throws
# run/ away and starts over from the sample. Other arguments go to the program. Only the program
# is built (not the tests), with JOBS jobs at once (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
fresh=0
args=()
for arg in "$@"; do
  if [ "$arg" = "--fresh" ]; then
    fresh=1
  else
    args+=("$arg")
  fi
done
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "${JOBS:-$(nproc)}" --target stablora
if [ "$fresh" -eq 1 ]; then
  rm -rf run
fi
mkdir -p run
if ! compgen -G "run/Stablora_*.txt" >/dev/null; then
  cp -n data/sample/*.txt run/
  echo "サンプルデータを写しました / copied the sample data into run/"
fi
echo "データフォルダ / data folder: $(cd run && pwd)"
exec build/stablora --data-dir run "${args[@]}"
