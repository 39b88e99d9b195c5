#!/bin/sh
# Builds the fuzz targets (clang 14, libFuzzer, AddressSanitizer, UBSan) into build-fuzz/
# and runs one of them. fuzz/README.md tells more.
#   fuzz/run.sh TARGET SECONDS [libFuzzer flags]     SECONDS 0: no time limit
#   fuzz/run.sh json_values 0 -runs=10000000
# TARGET: csv_parse, progress_string, save_slot, json_values, json_plain, settings_store.
# The corpus grows in build-fuzz/corpus/TARGET (seeded from the shipped files); a crash
# leaves its input as build-fuzz/crash-*, replayed with: build-fuzz/fuzz/TARGET FILE
set -eu
cd "$(dirname "$0")/.."
target=${1:?target: csv_parse, progress_string, save_slot, json_values, json_plain or settings_store}
seconds=${2:?seconds to run (0: no limit)}
shift 2
out=build-fuzz
corpus="$out/corpus/$target"
mkdir -p "$corpus"

if [ ! -f "$out/build.ninja" ]; then
    CXX=${CXX:-clang++-14} cmake -S . -B "$out" -G Ninja -DFISTLINE_FUZZ=ON -DFISTLINE_TESTS=OFF \
        -DFISTLINE_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$out" -j"${JOBS:-3}" --target "fuzz_$target"

# Seeds, once (the corpus keeps what the fuzzer found since).
seed() { [ -e "$corpus/$1" ] || printf '%s' "$2" > "$corpus/$1"; }
case "$target" in
csv_parse)
    cp -n assets/Table/*.csv "$corpus/" ;;
progress_string)
    seed seed1 '1:3&2:1&3:0&'
    seed seed2 '1:-1&2:1&&' ;;
save_slot)
    seed seed1 "$(printf '\001'){\"playStage\":0,\"lastClearStage\":0,\"gold\":0,\"allClear\":0,\"buyRemoveAds\":0,\"buyAllBundle\":0}"
    seed seed2 "$(printf '\001'){\"equipChId\":1,\"equipPunchId\":1,\"chList\":[2,3],\"punchList\":[],\"chNotiList\":[4],\"punchNotiList\":[]}"
    seed seed3 "$(printf '\001'){\"lastVisitorId\":0,\"mainObjectList\":[],\"subObjectList\":[1],\"visitorList\":[]}"
    seed seed4 "$(printf '\001'){\"index\":1,\"currentStep\":0,\"chMaxStepList\":[],\"punchMaxStepList\":[],\"chUnLockRewardList\":[],\"punchUnLockRewardList\":[],\"baseSubItemRewardList\":[]}"
    seed seed5 "$(printf '\002')5DnN9+ZM+CxEx96NwWmxlqBs30KnSjddKHcrcMmdRaEWWzMrUKlgMjYcI6bMP/UEg==" ;;
json_values|json_plain)
    # Prefabs, stage files, clips, materials, meshes (the small ones: the start scene is too
    # big to mutate quickly), and input scripts of each kind.
    find assets -name '*.json' -size -24k | while read -r f; do
        cp -n "$f" "$corpus/$(echo "$f" | tr '/' '_')"
    done
    seed script1 '[{"frame": 2, "type": "down", "x": 540, "y": 1500}, {"time": 0.5, "type": "key", "key": "Escape"}]'
    seed script2 '{"events": [{"frame": 1, "type": "drag", "from": [540, 1500], "to": [540, 1100], "frames": 20, "finger": 1}]}'
    seed script3 '{"seed": 7, "options": ["--lang", "en"], "events": [
{"frame": 3, "type": "cancel", "finger": 0},
{"frame": 4, "type": "key", "key": "Space", "down": true}
], "frames": 9}' ;;
settings_store)
    # A store as the game writes it, one with every kind of value, and a foreign database.
    python3 - "$corpus" <<'PY'
import os, sqlite3, sys
d = sys.argv[1]
def make(name, rows, app_id=0x46534554, version=1, wal=False):
    p = os.path.join(d, name)
    if os.path.exists(p):
        return
    db = sqlite3.connect(p)
    db.execute(f"PRAGMA application_id = {app_id}")
    db.execute(f"PRAGMA user_version = {version}")
    db.execute("CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID")
    db.executemany("INSERT INTO settings VALUES (?, ?)", rows)
    db.commit()
    if wal:
        db.execute("PRAGMA journal_mode = WAL")
    db.close()
make("empty.db", [])
make("game.db", [("ModeInfo_1", "1:3&2:3&3:2&"), ("ModeInfoData", 1), ("Sound", 1), ("volume", 0.5),
                 ("GameData", "5DnN9+ZM+CxEx96NwWmxlqBs30KnSjddKHcrcMmdRaEWWzMrUKlgMjYcI6bMP/UEg==")])
make("wal.db", [("k", 1)], wal=True)
make("foreign.db", [("k", "v")], app_id=1, version=9)
PY
    set -- -max_len=65536 "$@" ;;
*)
    echo "unknown target '$target' (csv_parse, progress_string, save_slot, json_values, settings_store)" >&2
    exit 2 ;;
esac

case "$target" in
# The engine's caches and SQLite's keep memory from run to run by design, which would make
# libFuzzer scan the whole heap for leaks after every input: leaks are the monkey's to find.
json_values|settings_store) set -- -detect_leaks=0 "$@" ;;
esac
cd "$out"
if [ "$seconds" -gt 0 ]; then set -- -max_total_time="$seconds" "$@"; fi
exec "./fuzz/$target" -print_final_stats=1 -artifact_prefix=./ "$@" "corpus/$target"
