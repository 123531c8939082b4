#!/usr/bin/env bash
# Builds the Windows libraries that Vellora links, once, from Debian's source packages:
# a static Qt 5 with only the modules we use, simdjson and libxml2. Everything lands in a cache
# outside the repository (VELLORA_WINDOWS_CACHE, default ~/.cache/vellora-windows) under a key
# made of the source version and the configure flags, so a later run reuses what is there.
#   deps.sh PREFIX_FILE   writes into PREFIX_FILE (shell assignments) the three install prefixes, and
#                         Qt's source package, its version and configure options, which the zip's
#                         licence notes name for whoever wants to rebuild Qt and relink

set -euo pipefail

CACHE=${VELLORA_WINDOWS_CACHE:-$HOME/.cache/vellora-windows}
HERE=$(cd "$(dirname "$0")" && pwd)
TOOLCHAIN="$HERE/../../cmake/mingw-w64-x86_64.cmake"
JOBS=$(nproc)
mkdir -p "$CACHE/src" "$CACHE/bin"

# Qt's mkspec calls the plain compiler names; point them at the posix thread model, as our own
# build does, so that Qt and Vellora share one C++ runtime.
for tool in gcc g++; do
    ln -sf "/usr/bin/x86_64-w64-mingw32-$tool-posix" "$CACHE/bin/x86_64-w64-mingw32-$tool"
done
export PATH="$CACHE/bin:$PATH"

QT_FLAGS=(-xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32-
    -static -release -opensource -confirm-license -nomake examples -nomake tests
    -no-opengl -no-dbus -no-icu -no-pkg-config -no-direct2d
    -qt-zlib -qt-libpng -qt-pcre -qt-freetype -qt-harfbuzz -no-libjpeg -no-gif -no-openssl
    -no-feature-sql -no-feature-network -no-feature-concurrent -no-feature-xml
    -no-feature-printer
    # Debian's source leaves out wintab.h, which tablet support needs.
    -no-feature-tabletevent
    # What the program never shows or reads, left out so that Qt builds in less of CI's time.
    -no-feature-graphicsview -no-feature-graphicseffect -no-feature-mdiarea -no-feature-dockwidget
    -no-feature-calendarwidget -no-feature-datetimeedit -no-feature-colordialog -no-feature-fontdialog
    -no-feature-fontcombobox -no-feature-wizard -no-feature-undocommand -no-feature-undostack
    -no-feature-undogroup -no-feature-undoview -no-feature-columnview -no-feature-tablewidget
    -no-feature-toolbox -no-feature-lcdnumber -no-feature-dial -no-feature-keysequenceedit
    -no-feature-splashscreen -no-feature-datawidgetmapper -no-feature-syntaxhighlighter
    -no-feature-errormessage -no-feature-progressdialog
    -no-feature-textodfwriter -no-feature-textmarkdownreader
    -no-feature-textmarkdownwriter -no-feature-pdf -no-feature-movie -no-feature-vulkan
    -no-feature-sessionmanager -no-feature-statemachine
    -no-feature-sharedmemory -no-feature-systemsemaphore -no-feature-itemmodeltester)

# Prints "name version" of the newest source package Debian offers, e.g. "qtbase-opensource-src 5.15.8+dfsg-11+deb12u3".
source_version() {
    apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -1
}

# Unpacks Debian's source package $1 into $2 without its patches and prints nothing.
fetch_source() {
    local package=$1 dest=$2 version
    version=$(source_version "$package")
    [ -n "$version" ] || { echo "deps.sh: no source package $package (is a deb-src line configured?)" >&2; exit 1; }
    (cd "$CACHE/src" && ls "${package}_${version#*:}.dsc" >/dev/null 2>&1 \
        || apt-get source --download-only "$package=$version" >/dev/null)
    rm -rf "$dest" && mkdir -p "$(dirname "$dest")"
    # apt has checked the files against the archive's signed index; dpkg-source's own check of the
    # uploader's signature needs keys we do not have, hence its warning is dropped.
    dpkg-source --skip-patches -x "$CACHE/src/${package}_${version#*:}.dsc" "$dest" >/dev/null 2>&1
}

# Applies the patches of Debian's series that come before its Debian-specific section:
# the fixes it backported from upstream, security fixes among them.
apply_upstream_patches() {
    local dir=$1 patch
    [ -f "$dir/debian/patches/series" ] || return 0
    while read -r patch; do
        case "$patch" in ''|'#'*) continue ;; esac
        patch -d "$dir" -p1 -s --forward < "$dir/debian/patches/$patch"
    done < <(sed '/^# Debian specific/q' "$dir/debian/patches/series")
}

# Copies those of the named licence files that `src` has into `dest`.
keep_licences() {
    local src=$1 dest=$2 name
    shift 2
    mkdir -p "$dest"
    for name in "$@"; do
        [ -f "$src/$name" ] && cp "$src/$name" "$dest/"
    done
    return 0
}

# Qt's licence and the notices of the libraries it bundles and links in, each kept at its path
# inside its library's folder (some folders hold names that differ only in case).
collect_qt_licences() {
    local src=$1 dest=$2 third name
    keep_licences "$src" "$dest" LICENSE.LGPL3 LICENSE.GPL3
    for third in "$src/src/3rdparty"/*/; do
        name=$(basename "$third")
        case "$name" in
            android|angle|dbus-ifaces|freebsd|forkfd|gradle|libjpeg|wasm|xcb|VulkanMemoryAllocator) continue ;;
        esac
        mkdir -p "$dest/3rdparty/$name"
        (cd "$third" && find . -maxdepth 2 -type f \( -iname '*licen[cs]e*' -o -iname 'copying*' \
            -o -iname 'ftl.txt' -o -name qt_attribution.json \) -exec cp --parents {} "$dest/3rdparty/$name/" \;)
    done
}

key_of() { printf '%s\n' "$@" | sha256sum | cut -c1-12; }

QT_SOURCE_PACKAGE=qtbase-opensource-src

build_qt() {
    local version key prefix work
    version=$(source_version "$QT_SOURCE_PACKAGE")
    QT_SOURCE_VERSION=$version
    key=$(key_of "$version" "${QT_FLAGS[@]}")
    prefix="$CACHE/qt-$key"
    QT_PREFIX=$prefix
    [ -f "$prefix/.complete" ] && return
    echo "Building Qt $version for Windows into $prefix (about 20 minutes on 2 cores)" >&2
    work="$CACHE/work-qt"
    fetch_source "$QT_SOURCE_PACKAGE" "$work/src"
    apply_upstream_patches "$work/src"
    rm -rf "$work/build" "$prefix" && mkdir -p "$work/build"
    # configure builds qmake first, one file after the other unless make is told otherwise.
    (cd "$work/build" && MAKEFLAGS=-j"$JOBS" "$work/src/configure" -prefix "$prefix" "${QT_FLAGS[@]}" \
        >"$work/configure.log" 2>&1) \
        || { tail -40 "$work/configure.log" >&2; exit 1; }
    make -C "$work/build" -j"$JOBS" >"$work/build.log" 2>&1 || { tail -40 "$work/build.log" >&2; exit 1; }
    make -C "$work/build" install >/dev/null
    collect_qt_licences "$work/src" "$prefix/licenses"
    touch "$prefix/.complete"
    rm -rf "$work"
}

# A CMake project from Debian's sources, cross-built with our toolchain file.
build_cmake_package() {
    local package=$1 var=$2 version key prefix work
    shift 2
    version=$(source_version "$package")
    key=$(key_of "$version" "$@" "$(cat "$TOOLCHAIN")")
    prefix="$CACHE/$package-$key"
    printf -v "$var" '%s' "$prefix"
    [ -f "$prefix/.complete" ] && return
    echo "Building $package $version for Windows into $prefix" >&2
    work="$CACHE/work-$package"
    fetch_source "$package" "$work/src"
    apply_upstream_patches "$work/src"
    cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" \
        >"$work/configure.log" 2>&1 || { tail -40 "$work/configure.log" >&2; exit 1; }
    cmake --build "$work/build" >"$work/build.log" 2>&1 || { tail -40 "$work/build.log" >&2; exit 1; }
    cmake --install "$work/build" >/dev/null
    keep_licences "$work/src" "$prefix/licenses" LICENSE Copyright
    touch "$prefix/.complete"
    rm -rf "$work"
}

build_qt
build_cmake_package simdjson SIMDJSON_PREFIX -DSIMDJSON_DEVELOPER_MODE=OFF -DSIMDJSON_ENABLE_THREADS=ON
# The HTML parser only: no network, no compression, no other codecs.
build_cmake_package libxml2 LIBXML2_PREFIX -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_ICU=OFF \
    -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF -DLIBXML2_WITH_PYTHON=OFF \
    -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF -DLIBXML2_WITH_PROGRAMS=OFF \
    -DLIBXML2_WITH_TESTS=OFF -DLIBXML2_WITH_THREADS=ON

if [ $# -ge 1 ]; then
    printf 'QT_PREFIX=%q\nSIMDJSON_PREFIX=%q\nLIBXML2_PREFIX=%q\n' \
        "$QT_PREFIX" "$SIMDJSON_PREFIX" "$LIBXML2_PREFIX" > "$1"
    printf 'QT_SOURCE_PACKAGE=%q\nQT_SOURCE_VERSION=%q\nQT_CONFIGURE=%q\n' \
        "$QT_SOURCE_PACKAGE" "$QT_SOURCE_VERSION" "${QT_FLAGS[*]}" >> "$1"
fi
