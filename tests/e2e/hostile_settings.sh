# Start-up over hostile settings files, through the real program: every start shows the
# box on the monitor at a known place in known colours and leaves the file as it was; a
# close then writes the two position keys and keeps every other byte, in the file's own
# encoding.
source "$(dirname "$0")/box-lib.bash"

work=$(mktemp -d)
trap 'finish; rm -rf "$work"' EXIT

lines() { printf '%s\r\n' "$@"; }
# $2 copies of the text $1.
repeat() {
  local blanks
  printf -v blanks '%*s' "$2" ''
  printf '%s' "${blanks// /$1}"
}

# 16 KB of bytes that mean nothing, the same every run; they end without a line end.
for i in $(seq 512); do
  printf "$(printf 'quorvast %d' "$i" | sha256sum | head -c 64 | sed 's/../\\x&/g')"
done >"$work/garbage"
# Over 10 MB of lines in another section.
{
  lines '[Filler]'
  head -n 120000 < <(yes $'; a line of the kind that a tool leaves in a file by the thousand, to make it big\r')
} >"$work/filler"

# Each case is a row of the table at the end and two functions: file_NAME prints the file
# that the box finds, closed_NAME the file that a close leaves. Positions are in twips:
# 15 to a pixel. The box is centred at 17295, 7515 and has its design place at 7785, 5475.
file_garbage() { cat "$work/garbage"; }
closed_garbage() { file_garbage && lines '' '[Cmdline]' 'top= 7515' 'left= 17295'; }

file_ten_megabytes() { cat "$work/filler" && lines '[Cmdline]' 'top=1500.4' 'left=3000' 'fcolor=255' 'bcolor=65280'; }
closed_ten_megabytes() { cat "$work/filler" && lines '[Cmdline]' 'top= 1500' 'left= 3000' 'fcolor=255' 'bcolor=65280'; }

# Read and written in UTF-16 of its byte order, as the system's profile functions do.
file_utf16_with_bom() { printf '\xff\xfe' && lines '[Cmdline]' 'top=1500' 'left=3000' 'fcolor=255' | iconv -t UTF-16LE; }
closed_utf16_with_bom() { printf '\xff\xfe' && lines '[Cmdline]' 'top= 1500' 'left= 3000' 'fcolor=255' | iconv -t UTF-16LE; }
file_utf16_big_endian() { printf '\xfe\xff' && lines $'; \xc3\xa9t\xc3\xa9' '[Cmdline]' 'bcolor=65280' | iconv -f UTF-8 -t UTF-16BE; }
closed_utf16_big_endian() {
  printf '\xfe\xff' && lines $'; \xc3\xa9t\xc3\xa9' '[Cmdline]' 'bcolor=65280' 'top= 7515' 'left= 17295' | iconv -f UTF-8 -t UTF-16BE
}

# A value is read as its first 127 characters.
long_lines() {
  lines "; $(repeat c 10000)" "$1" "$2" "$(repeat k 5000)=1" "fcolor=$(repeat 9 5000)" \
    "bcolor=255$(repeat ' ' 3000)" "[$(repeat s 5000)]" 'top=1'
}
file_long_values() { lines '[Cmdline]' && long_lines "top=$(repeat 0 3000)1500" "left= 3000$(repeat ' ' 4000)junk"; }
closed_long_values() { lines '[Cmdline]' && long_lines 'top= 0' 'left= 3000'; }

# The first of a key and the first of a section count.
later_copies() { lines 'fcolor=255' '[Other]' 'bcolor=255' '[CMDLINE]' 'left= 6000' 'bcolor=65280' '[Cmdline]' 'top=1'; }
file_duplicates() { lines '[Cmdline]' 'top=1500' 'TOP= 4500' 'left=3000' 'fcolor=16711680' && later_copies; }
closed_duplicates() { lines '[Cmdline]' 'top= 1500' 'TOP= 4500' 'left= 3000' 'fcolor=16711680' && later_copies; }

file_no_final_line_end() { printf '[Cmdline]\r\nfcolor=255\r\ntop=1500'; }
closed_no_final_line_end() { lines '[Cmdline]' 'fcolor=255' 'top= 1500' 'left= 17295'; }

file_cr_line_ends() { printf '[Cmdline]\rtop=1500\rbcolor=65280\r'; }
closed_cr_line_ends() { printf '[Cmdline]\rtop= 1500\rbcolor=65280\rleft= 17295\r\n'; }

# A NUL ends a value and a key name, not a line.
file_nul_bytes() { printf '[Cmdline]\r\ntop=1500\x00junk\r\nle\x00ft=9000\r\nleft=3000\r\n\x00\x00\r\nfcolor=25\x005\r\n'; }
closed_nul_bytes() { printf '[Cmdline]\r\ntop= 1500\r\nle\x00ft=9000\r\nleft= 3000\r\n\x00\x00\r\nfcolor=25\x005\r\n'; }

# Positions convert to 32-bit integers and colours to single precision, halves to even.
file_numbers_1() { lines '[Cmdline]' 'top=1e400' 'left=-0' 'fcolor=0x10' 'bcolor=32767.5'; }
closed_numbers_1() { lines '[Cmdline]' 'top= 5475' 'left= 0' 'fcolor=0x10' 'bcolor=32767.5'; }
file_numbers_2() { lines '[Cmdline]' 'top=-0' 'left=32767.5' 'fcolor=16777215.4' 'bcolor=-0'; }
closed_numbers_2() { lines '[Cmdline]' 'top= 0' 'left= 32775' 'fcolor=16777215.4' 'bcolor=-0'; }
file_numbers_3() { lines '[Cmdline]' 'top=2147483648' 'left=0x10' 'fcolor=32767.5' 'bcolor=1e400'; }
closed_numbers_3() { lines '[Cmdline]' 'top= 5475' 'left= 7785' 'fcolor=32767.5' 'bcolor=1e400'; }
# A box below the screen would be out of reach: it is centred.
file_numbers_4() { lines '[Cmdline]' 'top=32767.5' 'left=2147483648' 'fcolor=2147483648' 'bcolor=0x10'; }
closed_numbers_4() { lines '[Cmdline]' 'top= 7515' 'left= 17295' 'fcolor=2147483648' 'bcolor=0x10'; }

read -r system_text system_back <<<"$(probe system-colours)"
expect_folder() { expect_eq "$(ls -A "$BOX_DIR" | tr '\n' ' ')" "cmdline.ini quorvast.exe " "$1"; }

# name, where the box shows (left and top in pixels), its text and background colours
# (decimal 0xBBGGRR, or "system").
while read -r -u 3 name left top text back; do
  [ -z "$name" ] && continue
  [ "$text" == system ] && text=$system_text
  [ "$back" == system ] && back=$system_back
  "file_$name" >"$(settings_file)"
  "file_$name" >"$work/before"
  "closed_$name" >"$work/closed"
  untouched=$(stat -c '%i %y' "$(settings_file)")
  start_box
  read -r box_left box_top _ _ <<<"$BOX_RECT"
  expect_eq "$box_left $box_top" "$left $top" "$name: where the box shows"
  expect_eq "$(probe colours)" "$text $back" "$name: the box's text and background colours"
  cmp -s "$(settings_file)" "$work/before" || fail "$name: start-up changed the file"
  expect_eq "$(stat -c '%i %y' "$(settings_file)")" "$untouched" "$name: start-up wrote nothing"
  expect_folder "$name: start-up leaves no other file"
  probe close || fail "$name: no box to close"
  wait_gone "$BOX_PID" || fail "$name: a close did not end the program"
  cmp -s "$(settings_file)" "$work/closed" ||
    fail "$name: after a close the file holds: $(head -c 300 "$(settings_file)" | od -c | head -20)"
  expect_folder "$name: a close leaves no other file"
done 3<<'TABLE'
garbage              1153  501  system    system
ten_megabytes         200  100  255       65280
utf16_with_bom        200  100  255       system
utf16_big_endian     1153  501  system    65280
long_values           200    0  system    255
duplicates            200  100  16711680  system
no_final_line_end    1153  100  255       system
cr_line_ends         1153  100  system    65280
nul_bytes             200  100  25        system
numbers_1               0  365  system    32768
numbers_2            2185    0  16777215  0
numbers_3             519  365  32768     system
numbers_4            1153  501  system    system
TABLE
echo "hostile_settings: passed"
