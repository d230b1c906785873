# Sourced by the tests that need an X server of their own.
#
# xvfb_run COMMAND [ARG...]: runs COMMAND with DISPLAY naming a fresh Xvfb
# (800x600, 24 bits per pixel) and returns its status. The server chooses a
# free display itself (-displayfd), so that runs started at the same moment
# (several clones, a developer's run beside CI's) never take the same one,
# as xvfb-run -a can when two look for a free number at once.
xvfb_run() {
  _xvfb_dir=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$_xvfb_dir/display" >"$_xvfb_dir/log" 2>&1 &
  _xvfb_pid=$!
  _xvfb_tries=0
  # The number is written once the server takes connections.
  while ! grep -q '[0-9]' "$_xvfb_dir/display" 2>/dev/null; do
    if ! kill -0 "$_xvfb_pid" 2>/dev/null || [ "$_xvfb_tries" -ge 300 ]; then
      echo "Xvfb ließ sich nicht starten:" >&2
      cat "$_xvfb_dir/log" >&2
      kill "$_xvfb_pid" 2>/dev/null || true
      rm -rf "$_xvfb_dir"
      return 1
    fi
    _xvfb_tries=$((_xvfb_tries + 1))
    sleep 0.1
  done
  _xvfb_status=0
  DISPLAY=":$(tr -dc 0-9 <"$_xvfb_dir/display")" "$@" || _xvfb_status=$?
  kill "$_xvfb_pid" 2>/dev/null || true
  wait "$_xvfb_pid" 2>/dev/null || true
  rm -rf "$_xvfb_dir"
  return "$_xvfb_status"
}
