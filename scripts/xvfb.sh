# Sourced by the scripts that run the launcher on a virtual display.

# start_xvfb <display> <log>: starts Xvfb on the display and waits (10 s at most) until it
# answers; its process id is left in xvfb_pid.
start_xvfb() {
    Xvfb "$1" -screen 0 1280x1024x24 -nolisten tcp >"$2" 2>&1 &
    xvfb_pid=$!
    local _
    for _ in $(seq 50); do
        xdpyinfo -display "$1" >/dev/null 2>&1 && return 0
        sleep 0.2
    done
}
