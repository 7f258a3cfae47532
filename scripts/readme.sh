# What README.md tells a user to type, for the checks that run it as
# written. A section is the text under a heading, to the next heading; its
# commands are its code lines (indented four spaces) and its code spans.
# Sourced from the project's top folder.

# The text under the heading HEADING (such as "### From source").
readmeSection() { # HEADING [README]
    awk -v heading="$1" '/^#/ { inside = ($0 == heading); next } inside' "${2:-README.md}"
}

# The code lines and code spans of TEXT, one a line.
readmeCode() { # TEXT
    sed -n 's/^    //p' <<<"$1"
    # shellcheck disable=SC2016 # backticks, as Markdown writes them
    grep -o '`[^`]*`' <<<"$1" | tr -d '`' || true
}

# The first of the code lines and spans of TEXT that PATTERN (an extended
# regular expression) matches: the README's command for WHAT. Fails, saying
# so, if there is none.
readmeCommand() { # WHAT PATTERN TEXT
    local command
    command=$(readmeCode "$3" | grep -m 1 -E "$2" || true)
    if [ -z "$command" ]; then
        echo "README.md gives no $1 (looked for /$2/)" >&2
        return 1
    fi
    echo "$command"
}
