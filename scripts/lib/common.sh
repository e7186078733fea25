# shellcheck shell=bash
# Shared by scripts/play, scripts/test and scripts/bench: install what is missing, configure and
# build. Sourced, not run. Long output goes to logs under build/; only failures show it.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$ROOT" || exit 1
LOGS=$ROOT/build/logs
JOBS=${ROVLET_JOBS:-$(nproc)}

say() { printf '%s\n' "$*"; }

# Runs a command with its output in build/logs/NAME.log; on failure shows the log's end and stops.
run_logged() {
    local name=$1
    shift
    mkdir -p "$LOGS"
    if ! "$@" >"$LOGS/$name.log" 2>&1; then
        tail -n 40 "$LOGS/$name.log" >&2
        say "Failed: $* (the whole output is in build/logs/$name.log)" >&2
        exit 1
    fi
}

# Packages named in scripts/packages.txt that are not installed, one a line.
missing_packages() {
    local wanted installed
    wanted=$(sed 's/#.*//' scripts/packages.txt | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
    if ! command -v dpkg-query >/dev/null; then
        printf '%s\n' "$wanted"
        return
    fi
    # dpkg-query fails when any package is unknown to it, as most are on a fresh machine; what it
    # did print still counts (the scripts run with pipefail).
    # shellcheck disable=SC2086
    installed=$({ dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' $wanted 2>/dev/null || true; } |
        awk '$1 == "ii" { print $2 }' | sort -u)
    comm -23 <(printf '%s\n' "$wanted") <(printf '%s\n' "$installed")
}

install_packages() {
    local missing
    mapfile -t missing < <(missing_packages)
    ((${#missing[@]} == 0)) && return
    if ! command -v apt-get >/dev/null; then
        say "These packages are missing and there is no apt-get to install them:" >&2
        say "  ${missing[*]}" >&2
        say "Install them (or their equivalents), then run this again." >&2
        exit 1
    fi
    local root=()
    if ((EUID != 0)); then
        if ! command -v sudo >/dev/null; then
            say "Installing ${missing[*]} needs root, and there is no sudo." >&2
            exit 1
        fi
        root=(sudo)
    fi
    say "Installing ${#missing[@]} Debian packages: ${missing[*]}"
    run_logged apt-update "${root[@]}" apt-get update
    run_logged apt-install "${root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y "${missing[@]}"
}

# Installs, configures (once; the build refreshes itself after that) and builds a preset.
# Further arguments name the targets to build.
prepare() {
    local preset=$1
    shift
    install_packages
    if [[ ! -f build/$preset/build.ninja ]]; then
        say "Configuring the $preset build in build/$preset"
        run_logged "configure-$preset" cmake --preset "$preset"
    fi
    say "Building ($preset, $JOBS jobs)"
    local targets=()
    (($# > 0)) && targets=(--target "$@")
    run_logged "build-$preset" cmake --build "build/$preset" -j "$JOBS" "${targets[@]}"
}
