#!/usr/bin/env bash
# What tools/install-deps does as root, as a user with sudo and as one without it, with
# stand-ins for id, sudo, dpkg-query, dpkg and apt-get first on PATH that record each call.
# The sudo stand-in clears the environment as sudo does, so a variable meant for apt-get
# must pass through it. The apt-get stand-in talks as apt does, and fails to install
# make: its talk belongs in the log, and on the screen only when a step fails.
# Usage: install_deps_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
script="$(realpath "$1")/tools/install-deps"
work=$(realpath -m "$2")
rm -rf "$work"
mkdir -p "$work/tools"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The few real programs the script uses besides the stand-ins; nothing else is on PATH,
# so a real sudo or apt-get is never reached.
for tool in grep env cat mkdir dirname; do ln -s "$(command -v "$tool")" "$work/tools/$tool"; done

# stand_ins DIR UID MISSING FOREIGN_ARCHITECTURES SUDO (yes, no or refuses): every package but the
# missing ones is installed.
stand_ins() {
  local bin=$1
  mkdir -p "$bin"
  cat >"$bin/id" <<STAND_IN
#!$BASH
[ "\$1" = -u ] && echo $2
[ "\$1" = -un ] && echo someone
STAND_IN
  cat >"$bin/dpkg-query" <<STAND_IN
#!$BASH
package=\${!#}
for missing in $3; do [ "\$package" = "\$missing" ] && exit 1; done
echo -n 'install ok installed'
STAND_IN
  cat >"$bin/dpkg" <<STAND_IN
#!$BASH
[ "\$1" = --print-foreign-architectures ] && { for a in $4; do echo "\$a"; done; exit 0; }
echo "dpkg \$* frontend=\${DEBIAN_FRONTEND:-}" >>"$work/calls"
STAND_IN
  cat >"$bin/apt-get" <<STAND_IN
#!$BASH
echo "apt-get \$* frontend=\${DEBIAN_FRONTEND:-}" >>"$work/calls"
echo "Unpacking \${!#} ..."
[[ " \$* " != *" make "* ]] || { echo "E: Unable to locate package make" >&2; exit 100; }
STAND_IN
  if [ "$5" = refuses ]; then
    cat >"$bin/sudo" <<STAND_IN
#!$BASH
echo "sudo \$1" >>"$work/calls"
echo "\$($bin/id -un) is not in the sudoers file." >&2
exit 1
STAND_IN
  elif [ "$5" = yes ]; then
    cat >"$bin/sudo" <<STAND_IN
#!$BASH
echo "sudo \$1" >>"$work/calls"
exec "$work/tools/env" -i PATH="\$PATH" "\$@"
STAND_IN
  fi
  chmod +x "$bin"/*
}

missing="ninja-build libfltk1.3-dev"
# Each case: name | set | uid | missing packages | foreign architectures | sudo (yes, no, refuses) | status | calls (; between) | message
# (- for none; apt's talk must be on the screen exactly when the status is 1 and apt ran)
cases=(
  "root installs|run|0|$missing|i386|no|0|apt-get update -qq frontend=;apt-get install -y -qq --no-install-recommends $missing frontend=noninteractive|run needs $missing (to build and run the Linux program); installing them with apt-get; apt's output in $work/setup.log"
  "user with sudo|run|1000|$missing|i386|yes|0|sudo apt-get;apt-get update -qq frontend=;sudo env;apt-get install -y -qq --no-install-recommends $missing frontend=noninteractive|installing them with sudo apt-get (sudo may ask for your password)"
  "user without sudo|run|1000|$missing|i386|no|1||run needs $missing, and there is no sudo to install them with"
  "user whom sudo refuses|run|1000|$missing|i386|refuses|1|sudo apt-get|'sudo apt-get update -qq' failed (its output above, and in $work/setup.log); nothing more is installed"
  "apt fails as root|run|0|make|i386|no|1|apt-get update -qq frontend=;apt-get install -y -qq --no-install-recommends make frontend=noninteractive|E: Unable to locate package make"
  "nothing missing, no sudo|run|1000||i386|no|0||"
  "i386 added first through sudo|windows|1000|wine32:i386||yes|0|sudo dpkg;dpkg --add-architecture i386 frontend=;sudo apt-get;apt-get update -qq frontend=;sudo env;apt-get install -y -qq --no-install-recommends wine32:i386 frontend=noninteractive|dpkg --add-architecture i386"
  "i386 there already|windows|0|wine32:i386|amd64 i386|no|0|apt-get update -qq frontend=;apt-get install -y -qq --no-install-recommends wine32:i386 frontend=noninteractive|windows needs wine32:i386"
  "unknown set|nonsense|1000|$missing|i386|yes|2||unknown set 'nonsense'"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name set uid missing_packages architectures with_sudo want_status want_calls want_message <<<"$case"
  bin="$work/${name// /-}"
  stand_ins "$bin" "$uid" "$missing_packages" "$architectures" "$with_sudo"
  rm -f "$work/calls"
  touch "$work/calls"
  status=0
  rm -f "$work/setup.log"
  env -u DEBIAN_FRONTEND SETUP_LOG="$work/setup.log" PATH="$bin:$work/tools" "$BASH" "$script" "$set" >"$work/out" 2>&1 </dev/null ||
    status=$?
  calls=$(paste -sd';' "$work/calls")
  [ "$status" = "$want_status" ] || fail "$name: status $status, not $want_status: $(cat "$work/out")"
  [ "$calls" = "$want_calls" ] || fail "$name: the calls were
  $calls
not
  $want_calls"
  if [[ "$want_calls" == *apt-get\ install* ]]; then
    grep -q '^Unpacking ' "$work/setup.log" || fail "$name: apt's talk is not in the log"
    talked=0
    grep -q '^Unpacking ' "$work/out" && talked=1
    [ "$talked" = "$want_status" ] || fail "$name: apt's talk on the screen: $talked, status $status: $(cat "$work/out")"
  fi
  if [ -n "$want_message" ]; then
    grep -qF -- "$want_message" "$work/out" || fail "$name: it did not say \"$want_message\": $(cat "$work/out")"
  else
    [ ! -s "$work/out" ] || fail "$name: it said something: $(cat "$work/out")"
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "install_deps_test: ${#cases[@]} cases passed"
