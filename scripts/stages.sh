# Sourced by the main commands (install-game.sh, uninstall-game.sh): one line per stage on the
# terminal, what the tools print in a log.
#   stages_begin <log> [width] empties the log; stage names are padded to width (8)
#   stage <name> <command...>  runs the command with its output in the log; prints "done", or
#                              names the log and exits when it fails
stages_begin() {
    stages_log="$1"
    stages_width="${2:-8}"
    mkdir -p "$(dirname "$stages_log")"
    : >"$stages_log"
}

stage() {
    local name="$1"
    shift
    printf '%-*s ' "$stages_width" "$name"
    if "$@" >>"$stages_log" 2>&1; then
        echo "done"
    else
        echo "failed (its output: $stages_log)"
        exit 1
    fi
}
