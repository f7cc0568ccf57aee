#!/bin/sh
# A session bus of the screen-saver tests' own, reached through a socket in a private folder, so
# that the tests neither need nor disturb a desktop's bus and its screen saver.
#   SessionBus.sh start <folder>   starts it (folder/bus) and waits until it answers
#   SessionBus.sh stop <folder>    ends it by the PID written at the start, removes the folder
set -u
aktion=$1
ordner=$2
case "$aktion" in
start)
    if [ -f "$ordner/pid" ]; then
        kill "$(cat "$ordner/pid")" 2>/dev/null
    fi
    rm -rf "$ordner"
    mkdir -p "$ordner"
    chmod 700 "$ordner"
    # Output to a file and no terminal: CTest does not wait for a child that holds its pipes.
    dbus-daemon --session --nofork --print-address --address="unix:path=$ordner/bus" \
        </dev/null >"$ordner/log" 2>&1 &
    echo $! >"$ordner/pid"
    i=0
    while [ $i -lt 100 ]; do
        if dbus-send --bus="unix:path=$ordner/bus" --dest=org.freedesktop.DBus --print-reply \
            /org/freedesktop/DBus org.freedesktop.DBus.GetId >/dev/null 2>&1; then
            exit 0
        fi
        sleep 0.1
        i=$((i + 1))
    done
    echo "dbus-daemon did not answer:" >&2
    cat "$ordner/log" >&2
    exit 1
    ;;
stop)
    if [ -f "$ordner/pid" ]; then
        pid=$(cat "$ordner/pid")
        kill "$pid" 2>/dev/null
        i=0
        while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do
            sleep 0.1
            i=$((i + 1))
        done
        kill -9 "$pid" 2>/dev/null
    fi
    rm -rf "$ordner"
    ;;
*)
    echo "usage: $0 start|stop <folder>" >&2
    exit 2
    ;;
esac
