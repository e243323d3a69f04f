#!/usr/bin/env bash
# Two builds of this tree in two folders of different names and depths give the same
# bytes: the Linux program, the Windows program, the Debian package and the zip. Each
# copy is a commit of its own, of the same time: both packages date their files at the
# commit's time and give them no owner of this machine.
# Usage: reproducible_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$(realpath "$1")
work=$(realpath -m "$2")
rm -rf "$work"
mkdir -p "$work"

source "$(dirname "$0")/package-lib.bash"

epoch=$(git -C "$source_dir" log -1 --format=%ct)
unset SOURCE_DATE_EPOCH
# A copy of the tree as it stands, committed at the time of the last commit.
committed_copy() {
  copy_tree "$source_dir" "$1"
  git -C "$1" init -q
  git -C "$1" add -A
  GIT_COMMITTER_DATE="@$epoch +0000" git -C "$1" -c user.name=Test -c user.email=test@example.org commit -qm tree
}
build() {
  (
    cd "$1"
    cmake --preset linux >/dev/null
    cmake --build --preset linux >/dev/null
    cpack --preset linux >/dev/null
    cmake --preset win32-package >/dev/null
    cmake --build --preset win32-package >/dev/null
    cpack --preset win32 >/dev/null
  ) >"$1.log" 2>&1 || fail "the build in $1 failed: $(tail -n 30 "$1.log")"
}
first="$work/one/quorvast"
second="$work/two/levels/qv-copy"
committed_copy "$first"
committed_copy "$second"
build "$first"
build "$second"

deb="quorvast_1.2_$(dpkg --print-architecture).deb"
differing=()
for file in linux/quorvast win32-package/quorvast.exe "$deb" quorvast-1.2-win32.zip; do
  [ -f "$first/build/$file" ] || fail "no build/$file"
  cmp -s "$first/build/$file" "$second/build/$file" || differing+=("$file")
done
[ ${#differing[@]} -eq 0 ] || fail "two builds differ in: ${differing[*]}"

# Equal, and not by chance of the moment: each member dated at the commit, owned by root.
stamp=$(TZ=UTC0 date -d "@$epoch" '+%Y-%m-%d %H:%M')
dpkg-deb --fsys-tarfile "$first/build/$deb" | TZ=UTC0 tar -tv --numeric-owner >"$work/deb-listing"
grep -v " 0/0 .* $stamp " "$work/deb-listing" && fail "members of the .deb not owned by 0/0 or not dated $stamp"
# The zip keeps no owner, and DOS times round odd seconds up.
TZ=UTC0 unzip -Z -T "$first/build/quorvast-1.2-win32.zip" | grep '^-' >"$work/zip-listing"
zip_stamp=$(TZ=UTC0 date -d "@$(((epoch + 1) / 2 * 2))" '+%Y%m%d.%H%M%S')
grep -v " $zip_stamp " "$work/zip-listing" && fail "files of the zip not dated $zip_stamp"
unzip -Z -v "$first/build/quorvast-1.2-win32.zip" | grep -q 'Unix UID/GID' && fail "the zip names its files' owners"
rm -rf "$work/one" "$work/two"
echo "reproducible_test: passed"
