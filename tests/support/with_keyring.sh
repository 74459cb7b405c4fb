#!/usr/bin/env bash
# Runs a test inside a session bus of its own with an unlocked GNOME keyring, so the test meets
# a real Secret Service:  with_keyring.sh TEST [ARGS...]
set -euo pipefail
if [ -z "${IN_KEYRING_SESSION:-}" ]; then
    export IN_KEYRING_SESSION=1
    exec dbus-run-session --config-file="$(dirname "$0")/keyring_session.conf" -- "$0" "$@"
fi
XDG_DATA_HOME=$(mktemp -d)
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_DATA_HOME XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"' EXIT
# A throwaway login keyring, created and unlocked with a throwaway password.
printf 'llavero-de-prueba' | gnome-keyring-daemon --unlock --components=secrets >/dev/null
"$@"
