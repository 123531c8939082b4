#!/usr/bin/env bash
# Packs the portable Windows zip from a cross-build:
#   package.sh BUILD_DIR QT_PREFIX SIMDJSON_PREFIX LIBXML2_PREFIX
# The zip holds one folder, Vellora-<version>-win64, with the two executables (each one file that
# needs only Windows' own DLLs), the sample drafts, a usage note in Chinese, our licence and the
# licences of everything linked in.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=$1 QT_PREFIX=$2 SIMDJSON_PREFIX=$3 LIBXML2_PREFIX=$4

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
# Windows users open text files in Notepad: CR LF line ends.
sed 's/$/\r/' scripts/windows/使用说明.txt > "$stage/使用说明.txt"
sed 's/$/\r/' LICENSE > "$stage/LICENSE.txt"
cp -r "$QT_PREFIX/licenses" "$stage/licenses/Qt"
cp -r "$SIMDJSON_PREFIX/licenses" "$stage/licenses/simdjson"
cp -r "$LIBXML2_PREFIX/licenses" "$stage/licenses/libxml2"
mkdir -p "$stage/licenses/mingw-w64"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$stage/licenses/mingw-w64/copyright"

# Windows cannot hold two names that differ only in case side by side.
clashes=$(cd "$stage" && find . | tr '[:upper:]' '[:lower:]' | sort | uniq -d)
[ -z "$clashes" ] || { echo "package.sh: names that differ only in case: $clashes" >&2; exit 1; }

# Python's zipfile marks non-ASCII names as UTF-8, which Windows' own zip support reads.
(cd "$BUILD/package" && /usr/bin/python3 -m zipfile -c "../$name.zip" "$name")
ls -l "$stage"/*.exe "$BUILD/$name.zip" | awk '{print $5, $NF}' >&2
