#!/usr/bin/env bash
# Cross-builds Vellora for 64-bit Windows, runs every test program under wine, starts the window
# program under wine in a virtual X server, and packs the portable zip:
#   build-windows/Vellora-<version>-win64.zip
# Called by `scripts/dev.sh windows`, which installs the packages first.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
BUILD=$ROOT/build-windows

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Qt, simdjson and libxml2 are built from Debian's source packages, which apt fetches only with a
# deb-src line for each archive it already uses.
ensure_source_packages() {
    local found list=/etc/apt/sources.list.d/vellora-deb-src source
    found=$(apt-cache showsrc qtbase-opensource-src 2>/dev/null || true)
    case "$found" in *Version:*) return ;; esac
    for source in /etc/apt/sources.list.d/*.sources; do
        [ -f "$source" ] && [ "$source" != "$list.sources" ] || continue
        sed -n '/^Types:/s/.*/Types: deb-src/p; /^Types:/!p' "$source"
        echo
    done | as_root tee "$list.sources" >/dev/null
    if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | as_root tee "$list.list" >/dev/null
    fi
    as_root apt-get update -qq
}

# One wine prefix for the whole run, made anew: no state from an earlier run, no Mono or Gecko
# installers asking questions.
export WINEPREFIX=$BUILD/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# wine hands a Windows program no Unix QT_* variable; these reach it without the WINE prefix.
export WINEQT_QPA_PLATFORM=offscreen
export WINEQT_FORCE_STDERR_LOGGING=1
# The offscreen platform looks for fonts beside Qt's libraries unless told where they are.
export WINEQT_QPA_FONTDIR='C:\windows\Fonts'

ensure_source_packages
SECONDS=0
# Paths of this machine's cache: they belong to this build folder, never to the sources.
mkdir -p "$BUILD"
PREFIXES=$BUILD/dependencies.sh
bash scripts/windows/deps.sh "$PREFIXES"
# shellcheck source=/dev/null
. "$PREFIXES"
echo "Windows libraries ready after ${SECONDS} s" >&2

rm -rf "$WINEPREFIX"
wineboot -i >/dev/null 2>&1
wineserver -w

SECONDS=0
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$QT_PREFIX;$SIMDJSON_PREFIX;$LIBXML2_PREFIX" >/dev/null
cmake --build "$BUILD"
echo "Vellora for Windows built in ${SECONDS} s" >&2

SECONDS=0
# The slowest test takes under 20 s under wine; a program that hangs (a corrupted heap can leave
# it waiting on its own lock rather than crash) costs five minutes of CI, not ten.
ctest --test-dir "$BUILD" --output-on-failure --no-tests=error --timeout 300
echo "Tests under wine passed in ${SECONDS} s" >&2

bash scripts/windows/package.sh "$BUILD" "$PREFIXES"

# What users get: the unpacked zip, each program alone in a folder of its own.
unpacked=$BUILD/unpacked
rm -rf "$unpacked" && mkdir -p "$unpacked/cli" "$unpacked/window"
/usr/bin/python3 -m zipfile -e "$BUILD"/Vellora-*-win64.zip "$unpacked"
package=$(echo "$unpacked"/Vellora-*-win64)
mv "$package/vellora-cli.exe" "$unpacked/cli/" && mv "$package/vellora.exe" "$unpacked/window/"
(cd "$package" && wine "$unpacked/cli/vellora-cli.exe" --auto --root '示例草稿\JianyingPro Drafts' >/dev/null)
grep -q '^1'$'\r''$' "$package/字幕.srt" || { echo "the packed vellora-cli.exe did not export the sample" >&2; exit 1; }
xvfb-run -a /usr/bin/python3 tests/windows/wine_window.py wine "$unpacked/window/vellora.exe"
wineserver -k || true
echo "The packed programs run alone under wine" >&2
