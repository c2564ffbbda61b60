# The usage count inside a program file, as its record holds it: the digits
# after the record's two-byte start at offset 119,990, blanks and zeros
# dropped. Empty when the file is not there.
#   usage_count FILE
usage_count() { dd if="$1" bs=1 skip=119992 count=8 status=none 2>/dev/null | tr -d '\0 '; }
