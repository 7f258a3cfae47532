# shellcheck shell=sh
# Processes for the scripts and tests/xvfb.sh: whether one runs, which one it
# is, and waiting. Sourced, not run; plain sh, as tests/xvfb.sh is.

# A process's id and start time, which no later process of the same id shares.
identity() { # PID
    processStart=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d ' ' -f 20)
    [ -z "$processStart" ] || echo "$1 $processStart"
}

# Whether a process runs (a zombie has ended). It may end between any two
# reads of its /proc entry, so the entry is read once.
alive() { # PID
    processState=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c 1)
    [ -n "$processState" ] && [ "$processState" != Z ]
}

ended() { # PID
    ! alive "$1"
}

# Seconds times TEST_TIME_FACTOR (a positive number, 1 when unset, read as
# cmake/TestEnvironment.cmake reads it: to a thousandth), in hundredths of a
# second, rounded up; fails, saying why, when the factor is not such a number.
scaledCentiseconds() { # SECONDS
    timeFactor=${TEST_TIME_FACTOR:-1}
    timeFactorThousandths=0
    case $timeFactor in
    . | *[!0-9.]* | *.*.*) ;;
    *)
        timeFactorWhole=${timeFactor%%.*}
        timeFactorFraction=${timeFactor#"$timeFactorWhole"}
        timeFactorFraction=$(printf '%.3s' "${timeFactorFraction#.}000")
        # Leading zeros would make the whole part octal.
        timeFactorWhole=${timeFactorWhole#"${timeFactorWhole%%[!0]*}"}
        timeFactorThousandths=$((${timeFactorWhole:-0} * 1000 + 1$timeFactorFraction - 1000))
        ;;
    esac
    if [ "$timeFactorThousandths" -le 0 ]; then
        echo "TEST_TIME_FACTOR is '$timeFactor': it must be a positive number of at least" \
            "0.001, such as 1 or 2.5" >&2
        return 1
    fi
    echo $((($1 * timeFactorThousandths + 9) / 10))
}

# The time since the machine started, in hundredths of a second.
uptimeCentiseconds() {
    read -r uptime _ </proc/uptime
    echo $((${uptime%.*} * 100 + 1${uptime#*.} - 100))
}

# Runs a command every twentieth of a second until it succeeds, for at most
# SECONDS times TEST_TIME_FACTOR; then fails, saying MESSAGE (when not empty)
# "within" how long it waited. With --while PID, it fails at once should that
# process end first.
waitFor() { # [--while PID] SECONDS MESSAGE COMMAND...
    waitWhile=
    if [ "$1" = --while ]; then
        waitWhile=$2
        shift 2
    fi
    waitSpan=$(scaledCentiseconds "$1") || return
    waitEnd=$(($(uptimeCentiseconds) + waitSpan))
    waitMessage=$2
    shift 2
    until "$@"; do
        if [ "$(uptimeCentiseconds)" -ge "$waitEnd" ] || { [ -n "$waitWhile" ] && ended "$waitWhile"; }; then
            [ -z "$waitMessage" ] || echo "$waitMessage within $(((waitSpan + 99) / 100)) s" >&2
            return 1
        fi
        sleep 0.05
    done
}
