# shellcheck shell=sh
# Processes for the scripts and tests/xvfb.sh: whether one runs, which one it
# is, and waiting. Sourced, not run, with topFolder naming the project's top
# folder; plain sh, as tests/xvfb.sh is.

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

# The machine's time factor in thousandths, TEST_TIME_FACTOR_THOUSANDTHS,
# which a test's environment carries. A script run from a shell has
# cmake/TimeFactor.cmake (under topFolder) read the TEST_TIME_FACTOR it was
# given, once, and the programs it starts get the result. Fails, saying why,
# when the factor is not a positive number.
exportTimeFactor() {
    if [ -z "${TEST_TIME_FACTOR_THOUSANDTHS:-}" ]; then
        TEST_TIME_FACTOR_THOUSANDTHS=1000
        if [ -n "${TEST_TIME_FACTOR:-}" ]; then
            timeFactorFile=${topFolder:?sourced without topFolder}/cmake/TimeFactor.cmake
            TEST_TIME_FACTOR_THOUSANDTHS=$(cmake -DTEST_TIME_FACTOR="$TEST_TIME_FACTOR" \
                -P "$timeFactorFile") || return
        fi
        export TEST_TIME_FACTOR_THOUSANDTHS
    fi
    case $TEST_TIME_FACTOR_THOUSANDTHS in
    *[!0-9]*) ;;
    *[1-9]*) return 0 ;;
    esac
    echo "TEST_TIME_FACTOR_THOUSANDTHS is '$TEST_TIME_FACTOR_THOUSANDTHS': it must be a" \
        "whole number above 0, as cmake/TimeFactor.cmake gives it from TEST_TIME_FACTOR" >&2
    return 1
}

# Seconds times the time factor, in hundredths of a second, rounded up.
scaledCentiseconds() { # SECONDS
    echo $((($1 * TEST_TIME_FACTOR_THOUSANDTHS + 9) / 10))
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
    exportTimeFactor || return
    waitSpan=$(scaledCentiseconds "$1")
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
