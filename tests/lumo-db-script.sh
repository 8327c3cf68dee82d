#!/usr/bin/env bash
# The private-database script: a first start creates and starts an instance and its
# tables, a second start does nothing but bring the tables up to date, the settings file
# is private and the password is never printed, stop stops it; check-search names a Mroonga
# table whose engine file is gone.
set -u
script=$1
dir=$(mktemp -d /tmp/lumo-db-test.XXXXXX)
# What another server's temporary table looks like in the shared /tmp.
other=/tmp/#sql-lumo-db-test-$$.MAD
: >"$other"
trap 'for d in "$dir/db" "$dir/two,b" "$dir/half" "$dir/idle"; do "$script" stop --dir "$d" >/dev/null 2>&1; done
    rm -rf "$dir" "$other"' EXIT
conf=$dir/config/lumo.conf
failed=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; failed=1; fi; }

out1=$("$script" start --dir "$dir/db" --config "$conf" 2>&1)
check "first start starts" '[ $? = 0 ] && "$script" status --dir "$dir/db" >/dev/null'
pid=$(cat "$dir/db/mysqld.pid")
out2=$("$script" start --dir "$dir/db" --config "$conf" 2>&1)
check "second start is a no-op" '[ "$(cat "$dir/db/mysqld.pid")" = "$pid" ] && [[ "$out2" == *running* ]]'
check "the first start creates the nine tables (history, bookmark, note and draft as views)" \
    '[ "$("$script" query "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = \"lumo\"" --dir "$dir/db")" = 9 ]'
# A bookmark table from before its key was unique and before readers were told apart, a
# poem bookmarked twice: a start keeps the oldest bookmark of each poem, as the instance's
# reader's, and the key is unique for each reader.
"$script" query "USE lumo; DROP VIEW bookmark; CREATE TABLE bookmark (id INT NOT NULL AUTO_INCREMENT,
    dynastyno VARCHAR(16) NOT NULL, poetno VARCHAR(16) NOT NULL, poemno VARCHAR(16) NOT NULL, PRIMARY KEY (id),
    KEY bookmark_key (dynastyno, poetno, poemno)) DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;
    INSERT INTO bookmark (dynastyno, poetno, poemno) VALUES ('C','0001','0000'), ('A','0001','0000'),
    ('C','0001','0000'), ('A','0001','0000');" --dir "$dir/db"
"$script" start --dir "$dir/db" --config "$conf" >/dev/null 2>&1
check "a start merges duplicate bookmarks into the oldest and makes their key unique" \
    '[ "$("$script" query "SELECT GROUP_CONCAT(id ORDER BY id) FROM lumo_memory.bookmark WHERE reader = \"lumo\"" --dir "$dir/db")" = 1,2 ] &&
     [ "$("$script" query "SELECT COUNT(*) FROM information_schema.statistics WHERE table_schema = \"lumo_memory\"
        AND table_name = \"bookmark\" AND index_name = \"bookmark_poem\" AND non_unique = 0" --dir "$dir/db")" = 4 ]'
check "settings file is mode 0600" '[ "$(stat -c %a "$conf")" = 600 ]'
# As the reader's settings read it: quoted, with \\ and \" escaped.
setting() { sed -n "s/^$1=\"\(.*\)\"\$/\1/p" "$2" | sed 's/\\\(.\)/\1/g'; }
password=$(setting password "$conf")
check "a password was generated" '[ ${#password} -ge 16 ]'
check "the password is never printed" '[[ "$out1$out2" != *"$password"* ]]'
check "temporary tables in its own folder" \
    '[ "$("$script" query "SELECT @@tmpdir" --dir "$dir/db" 2>/dev/null)" = "$dir/db/tmp" ] && [ -e "$other" ]'
check "the search engine is loaded, without its own record of operations" \
    '[ "$("$script" query "SELECT CONCAT(COUNT(*), @@mroonga_enable_operations_recording, @@mroonga_lock_timeout)
        FROM information_schema.engines WHERE engine = \"Mroonga\"" --dir "$dir/db")" = 1OFF5000 ]'
check "a table cache that holds many readers' tables (a small one crashes Mroonga)" \
    '[ "$("$script" query "SELECT @@table_open_cache" --dir "$dir/db")" -ge 2000 ]'
check "eight malloc arenas" 'tr "\\0" "\\n" </proc/"$pid"/environ | grep -qx MALLOC_ARENA_MAX=8'
check "no TCP port" '! grep -q "port: [1-9]" "$dir/db/mysqld.log"'
check "the user lumo logs in with it" \
    'mariadb --no-defaults --socket="$dir/db/mysqld.sock" -u lumo --password="$password" -N -e "SELECT 1" lumo 2>/dev/null | grep -q 1'
# The reader's account reads and keeps its own memory, and may do nothing else.
as_reader() { mariadb --no-defaults --socket="$dir/db/mysqld.sock" -u lumo --password="$password" -N -B lumo -e "$1" 2>/dev/null; }
check "the reader has the reader role and keeps bookmarks through the view" \
    '[ "$(as_reader "SELECT CURRENT_ROLE()")" = lumo_reader ] &&
     as_reader "INSERT INTO bookmark (dynastyno, poetno, poemno) VALUES (\"B\", \"0001\", \"0000\")" &&
     [ "$(as_reader "SELECT COUNT(*) FROM bookmark")" = 3 ]'
check "the reader keeps drafts through the view, and cannot read lumo_memory's" \
    'as_reader "INSERT INTO draft (id, title, text) VALUES (7, \"t\", \"first\")" &&
     as_reader "INSERT INTO draft (id, title, text) VALUES (7, \"t\", \"second\") ON DUPLICATE KEY UPDATE text = VALUES(text)" &&
     [ "$(as_reader "SELECT text FROM draft WHERE id = 7")" = second ] && as_reader "DELETE FROM draft WHERE id = 7" &&
     [ "$(as_reader "SELECT COUNT(*) FROM draft")" = 0 ] && ! as_reader "SELECT COUNT(*) FROM lumo_memory.draft"'
check "the reader can neither drop bookmark, nor write a reading table, nor read lumo_memory" \
    '! as_reader "DROP VIEW bookmark" && ! as_reader "INSERT INTO tsc VALUES (1, \"A\", \"a\", \"0001\", \"p\", \"0000\", \"c\")" &&
     ! as_reader "SELECT COUNT(*) FROM lumo_memory.bookmark" && ! as_reader "CREATE TABLE mine (a INT)" &&
     [ "$(as_reader "SHOW DATABASES" | tr "\n" " ")" = "information_schema lumo " ]'
importer=$(setting password "$dir/db/importer.conf")
check "the importer has an account of its own, its settings in the instance's folder, mode 0600" \
    '[ "$(stat -c %a "$dir/db/importer.conf")" = 600 ] && [ "$(setting user "$dir/db/importer.conf")" = lumo_import ] &&
     [ "$(mariadb --no-defaults --socket="$dir/db/mysqld.sock" -u lumo_import --password="$importer" -N -B lumo -e "SELECT CURRENT_ROLE()")" = lumo_importer ] &&
     [[ "$out1$out2" != *"$importer"* ]]'
check "the private instance has mroonga_command" \
    '[ "$("$script" query "SELECT COUNT(*) FROM mysql.func WHERE name = \"mroonga_command\"" --dir "$dir/db")" = 1 ]'
rm "$conf"
"$script" start --dir "$dir/db" --config "$conf" >/dev/null 2>&1
password=$(setting password "$conf" 2>/dev/null)
check "a start of the running instance writes a lost settings file again" \
    '[ "$(cat "$dir/db/mysqld.pid")" = "$pid" ] && mariadb --no-defaults --socket="$dir/db/mysqld.sock" -u lumo --password="$password" -N -e "SELECT 1" lumo 2>/dev/null | grep -q 1'
# Two Mroonga tables; Groonga's own id of one's full-text index, asked through
# mroonga_command, names the file that goes from under the stopped server.
"$script" query "CREATE TABLE lumo.engine_lost (id INT PRIMARY KEY, body TEXT, FULLTEXT KEY lost_body (body))
    ENGINE=Mroonga DEFAULT CHARSET=utf8mb4; CREATE TABLE lumo.engine_kept (id INT PRIMARY KEY, body TEXT,
    FULLTEXT KEY kept_body (body)) ENGINE=Mroonga DEFAULT CHARSET=utf8mb4;
    INSERT INTO lumo.engine_lost VALUES (1, 'a b'); INSERT INTO lumo.engine_kept VALUES (1, 'a b')" --dir "$dir/db"
object=$("$script" query "USE lumo; SELECT mroonga_command('object_inspect engine_lost#lost_body')" --dir "$dir/db" |
    sed -n 's/^{"id":\([0-9]*\),.*/\1/p')
searched=$("$script" check-search --dir "$dir/db")
check "check-search says nothing while every engine file is there" '[ $? = 0 ] && [ -z "$searched" ] && [ -n "$object" ]'
"$script" stop --dir "$dir/db" >/dev/null
check "stop stops it" '! "$script" status --dir "$dir/db" >/dev/null 2>&1 && ! kill -0 "$pid" 2>/dev/null'
rm "$dir/db/mariadb/lumo.mrn.$(printf %07X "$object")"
records=$(md5sum "$dir/db/mariadb/lumo.mrn" "$dir/db/mariadb/lumo.mrn.001" "$dir/db/mariadb/lumo.mrn.0000000")
searched=$("$script" check-search --dir "$dir/db")
check "check-search names the table whose engine file is gone, and the object" \
    '[ $? = 0 ] && [ "$searched" = "engine_lost engine_lost#lost_body" ]'
check "check-search of the tables asked for, another database's none" \
    '[ -z "$("$script" check-search engine_kept --dir "$dir/db")" ] &&
     [ "$("$script" check-search engine_kept engine_lost --dir "$dir/db")" = "engine_lost engine_lost#lost_body" ] &&
     [ -z "$("$script" check-search --dir "$dir/db" --database lumo_memory)" ]'
check "check-search leaves the server's own files as they were" \
    '[ "$(md5sum "$dir/db/mariadb/lumo.mrn" "$dir/db/mariadb/lumo.mrn.001" "$dir/db/mariadb/lumo.mrn.0000000")" = "$records" ] &&
     [ ! -e "$dir/db/mariadb/lumo.mrn.options" ] && [ -z "$(ls "$dir/db/tmp")" ]'

# Two first launches at once: one creates the instance, the other waits for it and uses it.
two=$dir/two,b
"$script" start --dir "$two" --config "$two.conf" >"$dir/first.out" 2>&1 &
first=$!
"$script" start --dir "$two" --config "$two.conf" >"$dir/second.out" 2>&1
second=$?
wait $first
firstrc=$?
check "two first starts at once both succeed, on one instance" \
    '[ $firstrc = 0 ] && [ $second = 0 ] && "$script" status --dir "$two" >/dev/null && [ -s "$two.conf" ]'
check "a value holding a comma is written quoted" \
    'grep -qx "socket=\"$two/mysqld.sock\"" "$two.conf"'
"$script" stop --dir "$two" >/dev/null
# A first launch killed while it creates the instance, once the server's own tables have
# begun: the next start makes the instance anew.
half=$dir/half
setsid "$script" start --dir "$half" --config "$half.conf" >/dev/null 2>&1 &
creating=$!
for _ in $(seq 1 200); do
    [ -n "$(ls "$half"/mariadb*/mysql 2>/dev/null)" ] && break
    sleep 0.05
done
kill -9 -- -"$creating" 2>/dev/null
wait "$creating" 2>/dev/null
"$script" start --dir "$half" --config "$half.conf" >/dev/null 2>&1
halfrc=$?
check "a data folder left half made is made anew" \
    '[ $halfrc = 0 ] && [ -s "$half.conf" ] && "$script" query "SELECT COUNT(*) FROM mysql.global_priv" --dir "$half" >/dev/null 2>&1'
"$script" stop --dir "$half" >/dev/null
long=$dir/$(printf 'x%.0s' $(seq 1 100))
started=$(date +%s)
out=$("$script" start --dir "$long" --config "$long.conf" 2>&1)
status=$?
check "a socket path over 107 bytes is refused at once, with the path and its length" \
    '[ $status != 0 ] && [ $(($(date +%s) - started)) -le 2 ] && [[ "$out" == *"$long/mysqld.sock"* ]] &&
     [[ "$out" == *"$(printf %s "$long/mysqld.sock" | wc -c) bytes"* ]] && [ ! -e "$long/mariadb" ]'
# A server with no client for its limit stops itself (in seconds here); one with a client
# stays, and restart gives a new server process.
idle=$dir/idle
LUMO_DB_IDLE_SECONDS=3 "$script" start --dir "$idle" --config "$idle.conf" >/dev/null 2>&1
first=$(cat "$idle/mysqld.pid" 2>/dev/null)
"$script" restart --dir "$idle" --config "$idle.conf" --idle-minutes 0 >/dev/null 2>&1
check "restart starts a new server" \
    '"$script" status --dir "$idle" >/dev/null && [ -n "$first" ] && [ "$(cat "$idle/mysqld.pid")" != "$first" ]'
"$script" stop --dir "$idle" >/dev/null
LUMO_DB_IDLE_SECONDS=3 "$script" start --dir "$idle" --config "$idle.conf" >/dev/null 2>&1
mariadb --no-defaults --socket="$idle/mysqld.sock" -u "$(id -un)" -e "SELECT SLEEP(6)" >/dev/null 2>&1
check "a server with a client stays" '"$script" status --dir "$idle" >/dev/null'
for _ in $(seq 1 40); do "$script" status --dir "$idle" >/dev/null 2>&1 || break; sleep 0.5; done
check "a server with no client for its limit stops itself, and says so in its log" \
    '! "$script" status --dir "$idle" >/dev/null 2>&1 && grep -q "no client for" "$idle/mysqld.log"'
[ $failed = 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $failed
