#!/usr/bin/env bash
# Sets up everything Vellora needs on Debian 12 or Ubuntu, builds it, and then
#   run            exports the bundled sample draft, prints its subtitles, and opens the window
#                  when a display is present
#   test           runs every test
#   test-sanitize  runs every test again in a build with AddressSanitizer and UBSan
#   bench [N]      times the exporter on a generated draft of N subtitles (default 100000)
#   fuzz [SECONDS] runs each libFuzzer target for SECONDS (default 60) with clang and the sanitizers
#   windows        cross-builds the Windows program, runs every test under wine and leaves
#                  build-windows/Vellora-<version>-win64.zip (the first run builds Qt for Windows,
#                  about 20 minutes; see scripts/windows/)
# A second call only rebuilds what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qtbase5-dev libsimdjson-dev libxml2-dev)
# The real window is started once in a virtual X server by the tests.
TEST_PACKAGES=(xvfb xauth python3 python3-xlib python3-pyqt5 ffmpeg)
BENCH_PACKAGES=(hyperfine time python3)
# Qt's own Chinese texts are compiled into the window program from the distribution's catalogue,
# and the window's texts need a font with Chinese glyphs (a fresh machine shows empty boxes).
BUILD_PACKAGES+=(qttranslations5-l10n)
DESKTOP_PACKAGES=(fonts-wqy-microhei)
# Cross-building for Windows, testing under wine (with a window in a virtual X server), and the
# Qt translations whose Chinese file the program carries.
WINDOWS_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 dpkg-dev patch
                  xvfb xauth python3 python3-xlib qttranslations5-l10n fonts-wqy-microhei)
SAMPLE="examples/JianyingPro Drafts/旅行Vlog示例"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir"
}

run_tests() {
    local dir=$1
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure --no-tests=error
}

command=${1:-}
case "$command" in
run)
    install_missing "${BUILD_PACKAGES[@]}" "${DESKTOP_PACKAGES[@]}"
    build build -DCMAKE_BUILD_TYPE=Release
    mkdir -p build/sample-output
    ./build/bin/vellora-cli -o build/sample-output "$SAMPLE"
    echo "字幕.srt 和 文本.txt 已写入 build/sample-output/" >&2
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        ./build/bin/vellora
    fi
    ;;
test)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${DESKTOP_PACKAGES[@]}"
    build build -DCMAKE_BUILD_TYPE=Release
    run_tests build
    ;;
test-sanitize)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${DESKTOP_PACKAGES[@]}"
    build build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLORA_SANITIZE=ON
    # Full stack unwinding lets the suppressions recognise leaks that start inside Qt's plug-ins.
    ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0 \
        LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 run_tests build-sanitize
    ;;
fuzz)
    install_missing "${BUILD_PACKAGES[@]}" clang python3
    # libFuzzer's runtime: its own package on Debian, part of clang's on Ubuntu.
    if apt-cache show libclang-rt-dev >/dev/null 2>&1; then install_missing libclang-rt-dev; fi
    CC=clang CXX=clang++ build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLORA_FUZZ=ON -DBUILD_TESTING=OFF
    # Full stack unwinding, as for the tests: the suppressions name frames inside Qt.
    ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0 \
        LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 bash fuzz/run.sh build-fuzz "${2:-60}"
    ;;
bench)
    install_missing "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
    build build -DCMAKE_BUILD_TYPE=Release
    bash bench/run.sh build "${2:-100000}"
    ;;
windows)
    install_missing "${WINDOWS_PACKAGES[@]}"
    bash scripts/windows/build.sh
    ;;
*)
    echo "usage: $0 run|test|test-sanitize|fuzz [SECONDS]|bench [N]|windows" >&2
    exit 2
    ;;
esac
