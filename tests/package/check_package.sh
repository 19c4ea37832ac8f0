#!/bin/sh
# Checks the Debian package without installing it:
#   - its files: the programs (and not the build-time tools), the example
#     scenarios, every picture the build drew, the translation, the help
#     document, the desktop entry, the icons, the AppStream metadata, the
#     manual pages and Debian's documents, owned by root with sound modes;
#   - its fields: the Qt libraries and the run-time packages in Depends;
#   - lintian: no error; the desktop entry and the metadata valid;
#   - the installed layout at work: extracted into a scratch root, the
#     programs find their share folder from where they lie and keep the
#     user's data in the user's data folder only.
# tests/package/check_package.sh [DEB]   (without DEB: builds it with scripts/package)
set -eu
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
BUILD=${GENSETLAB_PACKAGE_BUILD:-build-package}

if [ $# -ge 1 ]; then
    deb=$1
else
    deb=$(scripts/package)
fi
echo "== check_package: $deb"

failures=0
fail() {
    echo "check_package: FAIL: $*" >&2
    failures=$((failures + 1))
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/gensetlab-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT INT TERM

# --- the files ------------------------------------------------------------
dpkg-deb -c "$deb" >"$scratch/listing"
# The paths alone, without the leading ".".
awk '{ p = $6; for (i = 7; i <= NF; i++) p = p " " $i; sub(/^\./, "", p); sub(/\/$/, "", p); print p }' \
    "$scratch/listing" >"$scratch/paths"
has() {
    grep -qxF "$1" "$scratch/paths" || fail "the package lacks $1"
}
lacks() {
    if grep -qxF "$1" "$scratch/paths"; then fail "the package holds $1"; fi
}

has /usr/bin/gensetlab
has /usr/bin/gensetlab-cli
lacks /usr/bin/gensetlab-artwork
lacks /usr/bin/gensetlab-help
lacks /usr/bin/gensetlab-icon
for scn in examples/*.scn; do has "/usr/share/gensetlab/$scn"; done
has /usr/share/gensetlab/translations/gensetlab_en.qm
has /usr/share/gensetlab/Help/使用说明.pdf
has /usr/share/gensetlab/Help/使用说明.html
for picture in doc/help/images/*.png; do
    [ -e "$picture" ] && has "/usr/share/gensetlab/Help/images/$(basename "$picture")"
done
has /usr/share/applications/org.gensetlab.GensetLab.desktop
has /usr/share/metainfo/org.gensetlab.GensetLab.metainfo.xml
for size in 16 32 48 64 128 256; do has "/usr/share/icons/hicolor/${size}x${size}/apps/gensetlab.png"; done
has /usr/share/icons/hicolor/scalable/apps/gensetlab.svg
has /usr/share/man/man1/gensetlab.1.gz
has /usr/share/man/man1/gensetlab-cli.1.gz
has /usr/share/doc/gensetlab/copyright
has /usr/share/doc/gensetlab/changelog.Debian.gz
has /usr/share/lintian/overrides/gensetlab

# Every picture the build drew, in every subfolder of 图形/, and no other.
artwork="$BUILD/src/app/图形"
if [ $# -eq 0 ]; then
    (cd "$artwork" && find . -type f | sed 's|^\./|/usr/share/gensetlab/图形/|' | sort) >"$scratch/drawn"
    grep '^/usr/share/gensetlab/图形/' "$scratch/paths" | sort >"$scratch/packed.all"
    # Only files: a folder's line is also one of the paths.
    (cd "$artwork" && find . -mindepth 1 -type d | sed 's|^\./|/usr/share/gensetlab/图形/|') >"$scratch/folders"
    grep -vxF -f "$scratch/folders" "$scratch/packed.all" >"$scratch/packed" || true
    [ -s "$scratch/drawn" ] || fail "the build drew no pictures into $artwork"
    if ! cmp -s "$scratch/drawn" "$scratch/packed"; then
        fail "the package's pictures differ from the build's:"
        diff "$scratch/drawn" "$scratch/packed" | head -20 >&2 || true
    fi
else
    grep -q '^/usr/share/gensetlab/图形/.*\.bmp$' "$scratch/paths" || fail "the package holds no pictures"
fi

# Owned by root; folders 755, programs 755, other files 644.
awk '$2 != "root/root" { print "not owned by root: " $0 }
     /^d/ && $1 != "drwxr-xr-x" { print "folder mode: " $0 }
     /^-/ && $6 ~ /^\.\/usr\/bin\// && $1 != "-rwxr-xr-x" { print "program mode: " $0 }
     /^-/ && $6 !~ /^\.\/usr\/bin\// && $1 != "-rw-r--r--" { print "file mode: " $0 }' \
    "$scratch/listing" >"$scratch/modes"
if [ -s "$scratch/modes" ]; then
    fail "owners or modes:"
    head -20 "$scratch/modes" >&2
fi

# --- the fields -----------------------------------------------------------
[ "$(dpkg-deb -f "$deb" Package)" = gensetlab ] || fail "Package is not gensetlab"
version=$(sed -n 's/^project(GensetLab VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
case "$(dpkg-deb -f "$deb" Version)" in
    "$version"-*) ;;
    *) fail "Version $(dpkg-deb -f "$deb" Version) is not the project's $version" ;;
esac
[ "$(dpkg-deb -f "$deb" Section)" = science ] || fail "Section is not science"
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6charts6 libcurl4 libsodium23 libc6 \
         libqt6sql6-sqlite libqt6sql6-psql fonts-noto-cjk fonts-arphic-ukai fonts-arphic-uming qt6-translations-l10n; do
    echo "$depends" | tr ',' '\n' | sed 's/^ *//' | grep -q "^$p\( \|$\)" || fail "Depends lacks $p: $depends"
done

# --- lintian and the validators -------------------------------------------
if ! lintian --fail-on error --display-info "$deb" >"$scratch/lintian" 2>&1; then
    fail "lintian reports errors"
fi
cat "$scratch/lintian"

mkdir "$scratch/root"
dpkg-deb -x "$deb" "$scratch/root"
desktop-file-validate "$scratch/root/usr/share/applications/org.gensetlab.GensetLab.desktop" ||
    fail "the desktop entry is not valid"
appstreamcli validate --no-net "$scratch/root/usr/share/metainfo/org.gensetlab.GensetLab.metainfo.xml" ||
    fail "the AppStream metadata is not valid"
for program in gensetlab gensetlab-cli; do
    if readelf -S "$scratch/root/usr/bin/$program" | grep -q -e '\.debug_info' -e '\.symtab'; then
        fail "$program is not stripped"
    fi
done

# --- the installed layout at work -----------------------------------------
# The extracted programs, run as a user with a fresh home: the examples
# from the share folder run as from the build tree, and the user's data
# goes into the user's data folder, made private, and nowhere else.
cli="$scratch/root/usr/bin/gensetlab-cli"
example="$scratch/root/usr/share/gensetlab/examples/typical-run.scn"
home="$scratch/home"
mkdir "$home"
if ! HOME="$home" XDG_DATA_HOME="$home/data" "$cli" run "$example" >"$scratch/installed.out" 2>"$scratch/installed.err"; then
    cat "$scratch/installed.err" >&2
    fail "the extracted gensetlab-cli does not run $example"
fi
if [ $# -eq 0 ]; then
    "$BUILD/src/app/gensetlab-cli" run examples/typical-run.scn >"$scratch/portable.out" 2>&1 ||
        fail "the package build's own gensetlab-cli does not run the example"
    cmp -s "$scratch/installed.out" "$scratch/portable.out" ||
        fail "the extracted program's output differs from the build tree's"
fi
[ -d "$home/data/gensetlab" ] || fail "no data folder made in \$XDG_DATA_HOME/gensetlab"
[ "$(stat -c %a "$home/data/gensetlab" 2>/dev/null)" = 700 ] || fail "the data folder is not private (mode 700)"

# The stores of a scenario go to the user's data folder (the default data
# root of an installed program), never into the share folder.
printf 'settings save\nrecord "2026-01-02 03:04:05"\n' >"$scratch/store.scn"
if ! HOME="$home" XDG_DATA_HOME="$home/data" "$cli" run "$scratch/store.scn" >"$scratch/store.out" 2>&1; then
    cat "$scratch/store.out" >&2
    fail "the extracted gensetlab-cli cannot keep its stores in the user's data folder"
fi
[ -n "$(find "$home/data/gensetlab/数据库" -name '*.db' 2>/dev/null)" ] ||
    fail "no store in \$XDG_DATA_HOME/gensetlab/数据库"
find "$scratch/root" -newer "$scratch/listing" ! -type d >"$scratch/touched"
[ -s "$scratch/touched" ] && { fail "the programs wrote into the installed tree:"; cat "$scratch/touched" >&2; }
# Nothing in the home but the data folder.
extra=$(cd "$home" && find . -mindepth 1 ! -path './data' ! -path './data/gensetlab' ! -path './data/gensetlab/*')
[ -z "$extra" ] || fail "files in the home besides the data folder: $extra"

# A data folder that cannot be made (a file in the way): the stores say so,
# naming the folder and the reason.
home3="$scratch/home3"
mkdir "$home3"
echo "not a folder" >"$home3/file"
if HOME="$home3" XDG_DATA_HOME="$home3/file" "$cli" run "$scratch/store.scn" >"$scratch/blocked.out" 2>&1; then
    fail "a scenario saved its stores although the data folder cannot be made"
fi
grep -q "无法创建文件夹 $home3/file/gensetlab[^：]*：." "$scratch/blocked.out" ||
    { fail "no clear message for a data folder that cannot be made:"; cat "$scratch/blocked.out" >&2; }

# Without XDG_DATA_HOME: ~/.local/share/gensetlab.
home2="$scratch/home2"
mkdir "$home2"
env -u XDG_DATA_HOME HOME="$home2" "$cli" run "$example" >/dev/null 2>&1 ||
    fail "the extracted gensetlab-cli does not run without XDG_DATA_HOME"
[ -d "$home2/.local/share/gensetlab" ] || fail "no data folder made in ~/.local/share/gensetlab"

# The desktop program: its snapshots need the pictures, the translations'
# folder and the fonts, all from the installed tree.
if [ -x "$scratch/root/usr/bin/gensetlab" ]; then
    runtime="$scratch/runtime"
    mkdir -m 700 "$runtime"
    if ! HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen \
         "$scratch/root/usr/bin/gensetlab" --snapshot "$scratch/shots" >"$scratch/shots.out" 2>&1; then
        cat "$scratch/shots.out" >&2
        fail "the extracted gensetlab cannot take its snapshots"
    fi
    [ -s "$scratch/shots/governor-0.png" ] || fail "no snapshot of the governor's screen"
    [ -z "$(find "$home/data/gensetlab/图形" -type f 2>/dev/null)" ] ||
        fail "pictures were copied into the user's data folder"
fi

if [ "$failures" -ne 0 ]; then
    echo "check_package: $failures check(s) failed" >&2
    exit 1
fi
echo "check_package: $deb passed"
