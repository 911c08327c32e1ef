#!/usr/bin/env bash
# The database commands as a user types them, on data roots with odd names:
# where, init (refusal, --force keeping a backup, a folder in the way) and
# copy to a new file. Usage: database_commands.sh EDITOR WORK
set -uo pipefail
editor=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
unset DBN_DATABASE
failures=0

# expect STATUS STDOUT STDERR ARGS...
expect() {
  local status=$1 out=$2 err=$3
  shift 3
  local got_out got_err got_status
  got_out=$("$editor" "$@" 2>"$work/err"; echo "exit $?")
  got_status=${got_out##*exit }
  got_out=${got_out%exit *}
  got_err=$(cat "$work/err")
  if [ "$got_status" != "$status" ] || [ "$got_out" != "$out" ] || [ "$got_err" != "$err" ]; then
    printf 'FAILED: %q ' "$@"
    printf '\n  exit %s (expected %s)\n  stdout [%s]\n  expected [%s]\n  stderr [%s]\n  expected [%s]\n' \
      "$got_status" "$status" "$got_out" "$out" "$got_err" "$err"
    failures=$((failures + 1))
  fi
}
nl=$'\n'

expect 0 "/tmp/a;b/Corvell/Sonavis+/Database/NewDB.mdb$nl" "" where --data-root '/tmp/a;b'
# A password in --database is used, never shown, and warned about once.
expect 0 "user=op dbname=cfg host=db.example$nl" \
  "dbn-node-editor: warning: the password given in --database can be read by other users of this machine in the process list; keep it in ~/.pgpass or PGPASSWORD instead." \
  where --database 'postgresql://op:secret@db.example/cfg'

for root in "-x;y=z" "it's \"q\" Zürich"; do
  db="$work/$root/Corvell/Sonavis+/Database/NewDB.mdb"
  expect 0 "$db$nl" "" init --data-root "$work/$root"
  expect 1 "" "error: The configuration database \"$db\" already exists. Use --force to replace it with a new one." \
    init --data-root "$work/$root" --empty
  expect 0 "The previous database was kept as $db.bak$nl$db$nl" "" \
    init --data-root "$work/$root" --force --empty
  expect 0 "The previous database was kept as $db.bak$nl$db$nl" "" \
    init --data-root "$work/$root" --force
  expect 0 "$db$nl" "" where --data-root "$work/$root"
  expect 0 "box Information: DBN 7 doesn't exist. => 1${nl}returned false$nl" "" \
    play --data-root "$work/$root" - <<<"open 1 1 7"
done

folder="$work/folder/Corvell/Sonavis+/Database/NewDB.mdb"
mkdir -p "$folder"
expect 1 "" "dbn-node-editor: The configuration database $folder is a folder, not a regular file." \
  init --data-root "$work/folder" --force

copied=$("$editor" copy "$work/-x;y=z/Corvell/Sonavis+/Database/NewDB.mdb" "$work/new/Copy.mdb")
if [ "$(echo "$copied" | head -1)" != "SR_Node_Type_Names 18" ] ||
  ! echo "$copied" | grep -qx "Node_DBN 5" || ! echo "$copied" | grep -qx "Schema_Version 1" || [ "$(echo "$copied" | wc -l)" != 34 ]; then
  echo "FAILED: copy printed: $copied"
  failures=$((failures + 1))
fi
expect 1 "" "dbn-node-editor: The database \"$work/new/Copy.mdb\" already holds a configuration. Use --force to replace it." \
  copy "$work/-x;y=z/Corvell/Sonavis+/Database/NewDB.mdb" "$work/new/Copy.mdb"

exit $((failures > 0))
