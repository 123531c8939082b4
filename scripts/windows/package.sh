#!/usr/bin/env bash
# Packs the portable Windows zip from a cross-build:
#   package.sh BUILD_DIR PREFIX_FILE
# PREFIX_FILE is what deps.sh wrote: where the libraries are, and which Qt source they came from.
# The zip holds one folder, Vellora-<version>-win64, with the two executables (each one file that
# needs only Windows' own DLLs), the sample drafts, a usage note in Chinese, our licence, the
# licences of everything linked in, and Vellora's own source: Qt is linked statically under the
# LGPL, so users must be able to rebuild the programs against a Qt of their own.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=$(cd "$1" && pwd)
# shellcheck source=/dev/null
. "$2"

version=$(sed -n 's/^project(Vellora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=Vellora-$version-win64
stage=$BUILD/package/$name
rm -rf "$BUILD/package" "$BUILD/$name.zip"
mkdir -p "$stage/licenses"

for program in vellora vellora-cli; do
    x86_64-w64-mingw32-strip -o "$stage/$program.exe" "$BUILD/bin/$program.exe"
done
# Anything beyond the system's own DLLs would have to ship beside the programs.
for program in "$stage"/*.exe; do
    x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\tDLL Name: //p' \
        | grep -viE '^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|uuid|comdlg32|winspool|ws2_32|winmm|imm32|version|netapi32|userenv|uxtheme|dwmapi|shlwapi|wtsapi32|msvcrt|mpr|crypt32|dxgi|d3d11|d3d9|setupapi|cfgmgr32|bcrypt)\.dll$' \
        && { echo "package.sh: $(basename "$program") needs DLLs that are not Windows' own" >&2; exit 1; }
done

cp -r examples "$stage/示例草稿"
# The sample index names its draft relative to the folder it is run from.
sed -i 's|"examples/|"示例草稿/|g' "$stage/示例草稿/JianyingPro Drafts/root_meta_info.json"

# Vellora's source as it was built: in a git checkout the files git tracks, elsewhere (a source
# zip unpacked) every file outside the build folders, with their contents on disk.
source_files() {
    if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
        git ls-files -z
    else
        find . -path './build*' -prune -o -type f -printf '%P\0'
    fi
}
source_name=Vellora-$version-源代码
source_stage=$BUILD/package/source/$source_name
mkdir -p "$source_stage"
source_files | while IFS= read -r -d '' file; do
    if [ -e "$file" ]; then cp --parents -- "$file" "$source_stage/"; fi
done
(cd "$BUILD/package/source" && /usr/bin/python3 -m zipfile -c "$stage/$source_name.zip" "$source_name")

# Qt's Chinese texts are compiled in from the catalogue installed on this machine, so the notes
# name the package it came from as installed now, the way they name Qt's source.
QT_TRANSLATIONS_PACKAGE=qttranslations5-l10n
read -r QT_TRANSLATIONS_VERSION QT_TRANSLATIONS_SOURCE QT_TRANSLATIONS_SOURCE_VERSION < <(
    dpkg-query -W -f='${Status} ${Version} ${source:Package} ${source:Version}\n' "$QT_TRANSLATIONS_PACKAGE" \
        2>/dev/null | sed -n 's/^install ok installed //p') || true
[ -n "${QT_TRANSLATIONS_SOURCE_VERSION:-}" ] \
    || { echo "package.sh: $QT_TRANSLATIONS_PACKAGE, whose Chinese texts the programs carry, is not installed" >&2; exit 1; }

# Fills in the names that only the build knows.
fill_in() {
    sed -e "s|@VERSION@|$version|g" -e "s|@SOURCE_ZIP@|$source_name.zip|g" \
        -e "s|@QT_SOURCE_PACKAGE@|$QT_SOURCE_PACKAGE|g" -e "s|@QT_SOURCE_VERSION@|$QT_SOURCE_VERSION|g" \
        -e "s|@QT_CONFIGURE@|$QT_CONFIGURE|g" \
        -e "s|@QT_TRANSLATIONS_PACKAGE@|$QT_TRANSLATIONS_PACKAGE|g" \
        -e "s|@QT_TRANSLATIONS_VERSION@|$QT_TRANSLATIONS_VERSION|g" \
        -e "s|@QT_TRANSLATIONS_SOURCE@|$QT_TRANSLATIONS_SOURCE|g" \
        -e "s|@QT_TRANSLATIONS_SOURCE_VERSION@|$QT_TRANSLATIONS_SOURCE_VERSION|g" "$1"
}
fill_in scripts/windows/使用说明.txt > "$stage/使用说明.txt"
fill_in scripts/windows/源代码.txt > "$stage/licenses/源代码.txt"
if grep -n '@[A-Z_]*@' "$stage/使用说明.txt" "$stage/licenses/源代码.txt" >&2; then
    echo "package.sh: a name left to fill in" >&2; exit 1
fi
cp LICENSE "$stage/LICENSE.txt"
cp -r "$QT_PREFIX/licenses" "$stage/licenses/Qt"
cp -r "$SIMDJSON_PREFIX/licenses" "$stage/licenses/simdjson"
cp -r "$LIBXML2_PREFIX/licenses" "$stage/licenses/libxml2"
mkdir -p "$stage/licenses/mingw-w64"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$stage/licenses/mingw-w64/copyright"

# Windows opens only files with a known ending, and older Notepads need CR LF line ends.
find "$stage/licenses" -type f ! -iname '*.txt' -exec mv {} {}.txt \;
find "$stage"/*.txt "$stage/licenses" -type f -iname '*.txt' -exec sed -i 's/\r*$/\r/' {} +

# Windows cannot hold two names that differ only in case side by side.
clashes=$(cd "$stage" && find . | tr '[:upper:]' '[:lower:]' | sort | uniq -d)
[ -z "$clashes" ] || { echo "package.sh: names that differ only in case: $clashes" >&2; exit 1; }

# Python's zipfile marks non-ASCII names as UTF-8, which Windows' own zip support reads.
(cd "$BUILD/package" && /usr/bin/python3 -m zipfile -c "../$name.zip" "$name")
ls -l "$stage"/*.exe "$BUILD/$name.zip" | awk '{print $5, $NF}' >&2
