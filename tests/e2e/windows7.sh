# On Windows 7: with Wine reporting Windows 7 SP1 to the programs (in a copy of the
# session's prefix, so that nothing needs restoring), a line typed with real key
# presses runs exactly as the end-to-end test of typing and running a line expects.
[ "${QUORVAST_WITH_VERSION:-}" == win7 ] || exec sh "$(dirname "$0")/../win32/with_prefix.sh" version=win7 bash "$0"
source "$(dirname "$0")/box-lib.bash"

expect_eq "$(probe windows-version)" 6.1 "the Windows version that Wine reports"
bash "$here/type_and_run.sh"
echo "windows7: passed"
