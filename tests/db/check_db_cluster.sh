#!/usr/bin/env bash
# The Galera cluster of scripts/db: a row written on one node is read on another, a node killed
# like a crashed server comes back with what was written while it was down, and a cluster
# stopped entirely starts again with its data. The cluster is always stopped on exit.
#   check_db_cluster.sh DIR BASEPORT   (DB_APP_USER / DB_APP_PASSWORD: the TCP account)
set -uo pipefail

[ $# -eq 2 ] || {
    echo "usage: $0 DIR BASEPORT" >&2
    exit 2
}
dir=$1
baseport=$2
db="$(dirname "$0")/../../scripts/db"
# A setting the field trial passes to every node, to see that it reaches the joiners too.
export DB_SERVER_OPTIONS="--idle-transaction-timeout=60"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

step() { echo "[$SECONDS s] $*"; }

# Root on node I's socket; wsrep_sync_wait makes a read wait for every write the cluster
# committed before it, so a row written on another node is there.
node_sql() {
    local i=$1
    shift
    "$db" sql "$dir/node$i" --batch --skip-column-names \
        --init-command='SET SESSION wsrep_sync_wait = 1' "$@"
}

# The application account over TCP on node I's port.
app_sql() {
    local i=$1
    shift
    MYSQL_PWD=${DB_APP_PASSWORD-} mariadb --no-defaults --protocol=tcp --host=127.0.0.1 \
        --port=$((baseport + i - 1)) --user="${DB_APP_USER:?}" --connect-timeout=5 --batch \
        --skip-column-names --init-command='SET SESSION wsrep_sync_wait = 1' "$@"
}

expect() {
    local what=$1 expected=$2 actual=$3
    [ "$actual" = "$expected" ] || fail "$what: expected '$expected', got '$actual'"
}

rows_on() { app_sql "$1" -e 'SELECT GROUP_CONCAT(nombre ORDER BY id) FROM prueba_cluster.filas'; }

trap '"$db" cluster-stop "$dir" >/dev/null' EXIT

# A fresh cluster each run: initialisation and full state transfers included.
"$db" cluster-stop "$dir" >/dev/null || fail "could not stop a cluster left in $dir"
rm -rf -- "$dir"

step "cluster-start"
"$db" cluster-start "$dir" "$baseport" || fail "cluster-start failed"
for i in 1 2 3; do
    expect "state of node $i" Synced "$("$db" node-status "$dir" "$i")"
    expect "idle_transaction_timeout of node $i" 60 "$(node_sql "$i" -e 'SELECT @@idle_transaction_timeout')"
done

step "write on node 1, read on node 3"
node_sql 1 -e "CREATE DATABASE prueba_cluster;
    CREATE TABLE prueba_cluster.filas (id INT AUTO_INCREMENT PRIMARY KEY, nombre VARCHAR(20) NOT NULL);
    INSERT INTO prueba_cluster.filas (nombre) VALUES ('uno')" || fail "writing on node 1 failed"
expect "rows on node 3" uno "$(rows_on 3)"

step "node-kill 2, write on node 3"
"$db" node-kill "$dir" 2 || fail "node-kill failed"
expect "state of killed node 2" stopped "$("$db" node-status "$dir" 2)"
app_sql 3 -e "INSERT INTO prueba_cluster.filas (nombre) VALUES ('dos')" || fail "writing on node 3 failed"
expect "cluster size seen by node 1" 2 \
    "$(node_sql 1 -e "SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = 'WSREP_CLUSTER_SIZE'")"

step "node-start 2, read on node 2"
"$db" node-start "$dir" 2 || fail "node-start failed"
expect "state of node 2" Synced "$("$db" node-status "$dir" 2)"
expect "rows on node 2" uno,dos "$(rows_on 2)"

step "cluster-stop, cluster-start"
"$db" cluster-stop "$dir" || fail "cluster-stop failed"
for i in 1 2 3; do
    "$db" status "$dir/node$i" >/dev/null && fail "node $i still runs after cluster-stop"
done
"$db" cluster-start "$dir" "$baseport" || fail "cluster-start after a full stop failed"
expect "rows on node 3 after the restart" uno,dos "$(rows_on 3)"

step "cluster-stop"
"$db" cluster-stop "$dir" || fail "cluster-stop failed"
step "done"
