#!/usr/bin/env bash
# The Debian source package as a distribution builds it: debian/ in a copy of this tree,
# built with dpkg-buildpackage -us -uc, lintian clean of errors and warnings on the
# source, the binary package and the changes; the packaged program shows its box on an
# X server of its own (the autopkgtest's script, run on the unpacked package).
# Usage: debian_source_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$(realpath "$1")
work=$(realpath -m "$2")
rm -rf "$work"
source "$(dirname "$0")/package-lib.bash"

# Built as in a clone: with its .git, a build folder and an earlier build's leftovers.
copy_tree "$source_dir" "$work/quorvast"
(
  cd "$work/quorvast"
  git init -q
  git add -A
  git -c user.name=test -c user.email=test@localhost commit -qm tree
  mkdir -p build/linux obj-x86_64-linux-gnu
  touch build/linux/quorvast obj-x86_64-linux-gnu/CMakeCache.txt
) || fail "could not make a clone-like copy"
(cd "$work/quorvast" && dpkg-buildpackage -us -uc) >"$work/build.log" 2>&1 ||
  fail "dpkg-buildpackage failed: $(tail -n 30 "$work/build.log")"
changes="$work/quorvast_1.2_$(dpkg --print-architecture).changes"
[ -f "$changes" ] || fail "no $(basename "$changes") among: $(ls "$work")"
# The source holds the tracked files and nothing else.
untracked=$(comm -13 <(git -C "$work/quorvast" ls-files | sed 's|^|quorvast/|' | sort) \
  <(tar -tJf "$work/quorvast_1.2.tar.xz" | grep -v '/$' | sort))
[ -z "$untracked" ] || fail "the source holds files that are not tracked: $(echo "$untracked" | head -n 20)"
missing=$(comm -23 <(git -C "$work/quorvast" ls-files | sed 's|^|quorvast/|' | sort) \
  <(tar -tJf "$work/quorvast_1.2.tar.xz" | sort))
[ -z "$missing" ] || fail "the source lacks tracked files: $(echo "$missing" | head -n 20)"
# What the build left in the tree is ignored by git.
leftovers=$(git -C "$work/quorvast" status --porcelain)
[ -z "$leftovers" ] || fail "the build left files that git does not ignore: $leftovers"
lintian --fail-on error,warning "$changes" || fail "lintian found errors or warnings"

deb="$work/quorvast_1.2_$(dpkg --print-architecture).deb"
mkdir "$work/unpacked"
dpkg -x "$deb" "$work/unpacked"
for file in usr/bin/quorvast usr/share/applications/quorvast.desktop usr/share/metainfo/org.example.quorvast.metainfo.xml \
  usr/share/doc/quorvast/copyright usr/share/doc/quorvast/changelog.gz usr/share/man/man1/quorvast.1.gz; do
  [ -f "$work/unpacked/$file" ] || fail "the package has no /$file"
done
# The licence in debian/copyright (its last paragraph) is LICENSE's text.
diff <(tac "$source_dir/debian/copyright" | sed '/^License: Expat$/q' | tac | tail -n +2 | sed 's/^ //; s/^\.$//') \
  <(sed '1,/^Copyright (c)/d' "$source_dir/LICENSE" | sed '1{/^$/d}') || fail "debian/copyright's licence is not LICENSE's"
mkdir "$work/test-tmp"
QUORVAST="$work/unpacked/usr/bin/quorvast" AUTOPKGTEST_TMP="$work/test-tmp" sh "$source_dir/debian/tests/box-shows"
echo "debian_source_test: passed"
