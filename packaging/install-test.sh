#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks it as a Debian desktop would see it: every file in
# its place, the desktop entry and the metainfo valid, icons of the sizes their folders promise, and the
# installed game running headless from an unrelated folder on the content it installed (not the
# source tree's).
#
#   packaging/install-test.sh BUILD_DIR APP_ID
#
# Exits 77 (a skipped test) when the machine has no OpenGL for the headless run.
set -euo pipefail

build="$1"
id="$2"
prefix="$(mktemp -d "${TMPDIR:-/tmp}/pellimor-install.XXXXXX")"
elsewhere="$(mktemp -d "${TMPDIR:-/tmp}/pellimor-elsewhere.XXXXXX")"
trap 'rm -rf "$prefix" "$elsewhere"' EXIT
fail() { echo "install-test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/pellimor share/pellimor/project.json share/pellimor/scenes/boot.scene \
         share/pellimor/sprites/robot.sheet share/applications/"$id".desktop \
         share/metainfo/"$id".metainfo.xml share/icons/hicolor/64x64/apps/"$id".png \
         share/icons/hicolor/256x256/apps/"$id".png; do
  [ -f "$prefix/$f" ] || fail "$f is not installed under $prefix"
done
[ -x "$prefix/bin/pellimor" ] || fail "bin/pellimor is not executable"

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "the installed desktop entry is not valid"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null ||
  fail "the installed metainfo is not valid"
grep -q "^Icon=$id\$" "$prefix/share/applications/$id.desktop" || fail "the desktop entry does not name the icon $id"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
for size in 64 256; do
  got="$(png_size "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png")"
  [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done

# From another folder, found through PATH as a desktop launcher would, without any hint where the
# content is.
run() {
  (cd "$elsewhere" && env -u PELLIMOR_ASSETS PATH="$prefix/bin:$PATH" "$@")
}
set +e
out="$(run pellimor --headless --frames 30 --data-dir "$elsewhere/data" --dump "$elsewhere/dump.json" 2>&1)"
rc=$?
set -e
if [ $rc -ne 0 ] && grep -q "no OpenGL" <<<"$out"; then
  echo "install-test: skipped the headless run: $out"
  exit 77
fi
[ $rc -eq 0 ] || fail "the installed game failed from $elsewhere (exit $rc): $out"
grep -q "content: $prefix/share/pellimor" "$elsewhere/dump.json" ||
  fail "the installed game did not read its content from $prefix/share/pellimor: $(grep -o '"content: [^"]*"' "$elsewhere/dump.json" || true)"
echo "install-test: $prefix is complete and the installed game runs from $elsewhere"
