# Sourced by the scripts and tests that run the Windows build under Wine
# (". scripts/wine.sh"): the one Wine environment they share, and a Wine
# server that lives exactly as long as the work that needs it.
#
# Without Mono and Gecko (nothing here needs them), and without
# winemenubuilder: what a prefix and the installers under test create must
# not become entries in the menus, file types and icons of the desktop
# running the build.
export WINEDEBUG=-all

# wine_fixed_layout COMMAND...: runs COMMAND, and every Wine process it
# starts, without address space randomization where the system allows it.
# Debian's Wine has no preloader to reserve the addresses a Windows process
# needs, so now and then the kernel has placed something at the one page
# every process maps at a fixed address: the new process dies in its
# start-up ("failed to map the shared user data"), and CreateProcess fails
# with ERROR_INTERNAL_ERROR (1359). About one start in a thousand did so.
wine_fixed_layout() {
  if setarch -R true 2>/dev/null; then setarch -R "$@"; else "$@"; fi
}
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="

# The desktop's menu and data folders (XDG_DATA_HOME, XDG_CONFIG_HOME), where
# Wine puts menu entries, file types and icons, are folders of the prefix's
# own, VORLIX_WINE_DESKTOP (default: $WINEPREFIX/desktop), set by
# wine_start: whatever a program under test makes there all the same stays
# out of the desktop running the build, and what another Wine prefix of the
# same user made there (an install of Vorlix, say) is no finding of a test.
# A test that judges what its programs made gives itself a fresh one.
wine_desktop() {
  : "${VORLIX_WINE_DESKTOP:=$WINEPREFIX/desktop}"
  export VORLIX_WINE_DESKTOP XDG_DATA_HOME="$VORLIX_WINE_DESKTOP/data" XDG_CONFIG_HOME="$VORLIX_WINE_DESKTOP/config"
  mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
}

# A Wine server ends by itself 3 s after its last program, and a program
# started in the moment it does so dies at its first call ("wine client
# error:0: recvmsg: Connection reset by peer"); on a slow machine, between
# two commands of a test that take about that long, that happens. So the
# tests keep one server of their own that never ends by itself.

# wine_start: ends whatever server the prefix has (it saves its registry on
# the way), then starts one that stays until wine_stop. A server of an
# earlier test may also know another X display, or none: programs with
# windows need one started under their own display. Called again, it leaves
# the registry on disk as the programs left it (for reading system.reg from
# Linux) and a fresh server for what comes next. The server holds none of
# the caller's output, so that nothing waits on it for the end of a pipe.
wine_start() {
  wine_desktop
  wine_stop
  wineserver -p 2>/dev/null
}
# wine_stop: ends the server and its programs, once its registry is saved
# to the prefix's files.
wine_stop() {
  wineserver -k 2>/dev/null || true
  wineserver -w
}
# wine_wait: waits, up to two minutes, until no program of the prefix runs
# but Wine's own (those in C:\windows): a program may hand its work to
# another process and end, as an uninstaller does. Fails naming the one
# still running.
wine_wait() {
  for _ in $(seq 240); do
    busy=$(wine_programs | head -n 1)
    [ -z "$busy" ] && return 0
    sleep 0.5
  done
  echo "Wine: $busy läuft noch" >&2
  return 1
}
# The command lines of the prefix's programs that are not Wine's own.
wine_programs() {
  for p in /proc/[0-9]*; do
    case $(readlink "$p/exe" 2>/dev/null) in */wineserver*|"") continue ;; */wine*) ;; *) continue ;; esac
    tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    cmd=$(tr '\0' ' ' <"$p/cmdline" 2>/dev/null)
    case $cmd in [Cc]:\\[Ww][Ii][Nn][Dd][Oo][Ww][Ss]\\*) ;; *) printf '%s\n' "$cmd" ;; esac
  done
}
