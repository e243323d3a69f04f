# Shared steps of the package tests that build from a copy of this tree.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# copy_tree SOURCE DEST: the tree as it stands (committed files, changes and new files,
# without the builds) copied into DEST.
copy_tree() {
  mkdir -p "$2"
  git -C "$1" ls-files -z --cached --others --exclude-standard | (cd "$1" && xargs -0 cp --parents -t "$2" 2>/dev/null || true)
  [ -f "$2/CMakeLists.txt" ] || fail "the copy in $2 holds no CMakeLists.txt"
}
