#!/bin/sh
# A PulseAudio server of the sound tests' own: one null sink "null", reached through a socket in
# a private folder, with a private HOME, so that the tests neither need nor disturb a desktop's
# sound server. Qt Multimedia offers no monitor source as an input, so a virtual source
# "null_aufnahme" over the sink's monitor "null.monitor" is the default input: what plays can
# be recorded.
#   PulseNullSink.sh start <folder>   starts it (folder/run/pulse/native) and waits until it answers
#   PulseNullSink.sh stop <folder>    ends it by the PID written at the start, removes the folder
set -u
aktion=$1
ordner=$2
case "$aktion" in
start)
    if [ -f "$ordner/pid" ]; then
        kill "$(cat "$ordner/pid")" 2>/dev/null
    fi
    rm -rf "$ordner"
    mkdir -p "$ordner/run" "$ordner/home"
    chmod 700 "$ordner/run"
    # Output to a file and no terminal: CTest does not wait for a child that holds its pipes.
    XDG_RUNTIME_DIR="$ordner/run" HOME="$ordner/home" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
        --load=module-native-protocol-unix --load="module-null-sink sink_name=null" \
        --load="module-virtual-source master=null.monitor source_name=null_aufnahme" \
        </dev/null >"$ordner/log" 2>&1 &
    echo $! >"$ordner/pid"
    i=0
    while [ $i -lt 100 ]; do
        if XDG_RUNTIME_DIR="$ordner/run" HOME="$ordner/home" PULSE_SERVER="unix:$ordner/run/pulse/native" \
            pactl info >/dev/null 2>&1; then
            exit 0
        fi
        sleep 0.1
        i=$((i + 1))
    done
    echo "PulseAudio did not answer:" >&2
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
