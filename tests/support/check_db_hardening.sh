#!/usr/bin/env bash
# Fails when the private server of DATADIR could give a local user more than its data: a server
# process running as root, file export/import not confined (secure_file_priv empty), root
# reachable over TCP with an empty password, or a data directory open to other users.
#   check_db_hardening.sh DATADIR PORT   (DB_APP_USER / DB_APP_PASSWORD: the TCP account)
set -uo pipefail

[ $# -eq 2 ] || {
    echo "usage: $0 DATADIR PORT" >&2
    exit 2
}
datadir=$1
port=$2
db="$(dirname "$0")/../../scripts/db"
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

tcp() {
    local user=$1 password=$2
    shift 2
    MYSQL_PWD=$password mariadb --no-defaults --protocol=tcp --host=127.0.0.1 --port="$port" \
        --user="$user" --connect-timeout=5 --batch --skip-column-names "$@"
}

data=$(realpath -- "$datadir") || exit 1

pid=$(tr -dc '0-9' 2>/dev/null <"$data/mysqld.pid")
if [ -z "$pid" ] || ! uid=$(stat -c %u "/proc/$pid" 2>/dev/null); then
    echo "FAIL: no server process for $datadir" >&2
    exit 1
fi
[ "$uid" -ne 0 ] || fail "the server of $datadir (pid $pid) runs as root"

if ! priv=$("$db" sql "$datadir" --batch --skip-column-names -e 'SELECT @@secure_file_priv'); then
    fail "root cannot query the server over its socket"
elif [ -z "$priv" ] || [ "$priv" = NULL ]; then
    fail "secure_file_priv is not set"
fi

# The application account proves TCP reachable, so root's refusal below means something.
[ "$(tcp "${DB_APP_USER:?}" "${DB_APP_PASSWORD-}" -e 'SELECT 1')" = 1 ] ||
    fail "the application account ${DB_APP_USER} cannot log in over TCP"
if tcp root '' -e 'SELECT 1' >/dev/null 2>&1; then
    fail "root logs in over TCP with an empty password"
fi

mode=$(stat -c %a "$data")
[ $((8#$mode & 8#077)) -eq 0 ] || fail "the data directory $data has mode $mode (open to others)"

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "The server of $datadir runs as $(id -nu "$uid"), secure_file_priv=$priv, data mode $mode"
