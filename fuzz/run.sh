#!/bin/sh
# Builds one fuzz target with clang's libFuzzer and runs it for SECONDS.
#   fuzz/run.sh csv_parse|save_slot|progress_string SECONDS [extra libFuzzer flags]
# Outside the CMake build and CI. Output goes to build-fuzz/; the corpus grows in
# build-fuzz/corpus/TARGET (seeded from the shipped tables and sample slots); a crash
# leaves its input as build-fuzz/crash-* to replay with: build-fuzz/TARGET FILE
# Needs clang and libclang-rt-14-dev.
set -eu
cd "$(dirname "$0")/.."
target=${1:?target: csv_parse, save_slot or progress_string}
seconds=${2:?seconds to run}
shift 2
out=build-fuzz
mkdir -p "$out/corpus/$target"
CXX=${CXX:-clang++}
flags="-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I."

case "$target" in
csv_parse)
    srcs="fuzz/csv_parse.cpp data/CSVParser.cpp data/CSVValue.cpp"
    libs=""
    cp assets/Table/*.csv "$out/corpus/$target/" ;;
progress_string)
    srcs="fuzz/progress_string.cpp data/ProgressString.cpp"
    libs=""
    printf '1:3&2:1&3:0&' > "$out/corpus/$target/seed1"
    printf '1:-1&2:1&&' > "$out/corpus/$target/seed2" ;;
save_slot)
    srcs="fuzz/save_slot.cpp data/SaveSlot.cpp data/SavePassphrase.cpp engine/codec/Base64.cpp engine/codec/Aes256Cbc.cpp"
    libs="-lcrypto -lfmt"
    printf '\001{"playStage":0,"lastClearStage":0,"gold":0,"allClear":0,"buyRemoveAds":0,"buyAllBundle":0}' > "$out/corpus/$target/seed1"
    printf '\001{"equipChId":1,"equipPunchId":1,"chList":[2,3],"punchList":[],"chNotiList":[4],"punchNotiList":[]}' > "$out/corpus/$target/seed2"
    printf '\001{"lastVisitorId":0,"mainObjectList":[],"subObjectList":[1],"visitorList":[]}' > "$out/corpus/$target/seed3"
    printf '\001{"index":1,"currentStep":0,"chMaxStepList":[],"punchMaxStepList":[],"chUnLockRewardList":[],"punchUnLockRewardList":[],"baseSubItemRewardList":[]}' > "$out/corpus/$target/seed4"
    { printf '\000'; printf '%s' '5DnN9+ZM+CxEx96NwWmxlqBs30KnSjddKHcrcMmdRaEWWzMrUKlgMjYcI6bMP/UEg=='; } > "$out/corpus/$target/seed5" ;;
*)
    echo "unknown target '$target' (csv_parse, save_slot, progress_string)" >&2
    exit 2 ;;
esac

# Any 32 characters serve as the passphrase: the fuzzer encrypts its own inputs. The real
# one is a build setting and stays out of this script.
# shellcheck disable=SC2086
$CXX $flags '-DFISTLINE_SAVE_PASSPHRASE="fuzz-passphrase-0123456789abcdef"' $srcs $libs -o "$out/$target"
cd "$out"
exec "./$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix=./ "$@" "corpus/$target"
