#!/usr/bin/env bash
# The private-database script: a first start creates and starts an instance, a second
# start does nothing, the settings file is private and the password is never printed,
# stop stops it.
set -u
script=$1
dir=$(mktemp -d /tmp/lumo-db-test.XXXXXX)
# What another server's temporary table looks like in the shared /tmp.
other=/tmp/#sql-lumo-db-test-$$.MAD
: >"$other"
trap '"$script" stop --dir "$dir/db" >/dev/null 2>&1; rm -rf "$dir" "$other"' EXIT
conf=$dir/config/lumo.conf
failed=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; failed=1; fi; }

out1=$("$script" start --dir "$dir/db" --config "$conf" 2>&1)
check "first start starts" '[ $? = 0 ] && "$script" status --dir "$dir/db" >/dev/null'
pid=$(cat "$dir/db/mysqld.pid")
out2=$("$script" start --dir "$dir/db" --config "$conf" 2>&1)
check "second start is a no-op" '[ "$(cat "$dir/db/mysqld.pid")" = "$pid" ] && [[ "$out2" == *running* ]]'
check "settings file is mode 0600" '[ "$(stat -c %a "$conf")" = 600 ]'
password=$(sed -n 's/^password=//p' "$conf")
check "a password was generated" '[ ${#password} -ge 16 ]'
check "the password is never printed" '[[ "$out1$out2" != *"$password"* ]]'
check "temporary tables in its own folder" \
    '[ "$("$script" query "SELECT @@tmpdir" --dir "$dir/db" 2>/dev/null)" = "$dir/db/tmp" ] && [ -e "$other" ]'
check "no TCP port" '! grep -q "port: [1-9]" "$dir/db/mysqld.log"'
check "the user lumo logs in with it" \
    'mariadb --no-defaults --socket="$dir/db/mysqld.sock" -u lumo --password="$password" -N -e "SELECT 1" lumo 2>/dev/null | grep -q 1'
"$script" stop --dir "$dir/db" >/dev/null
check "stop stops it" '! "$script" status --dir "$dir/db" >/dev/null 2>&1 && ! kill -0 "$pid" 2>/dev/null'
[ $failed = 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $failed
