# Sourced by the tests that read a real window by its pixels, in Xvfb and
# under Wine.
# grab GEOMETRY FILE: the pixels of the window $wid inside GEOMETRY
# (WIDTHxHEIGHT+X+Y), as raw RGB bytes, to compare with another grab.
grab() { import -window "$wid" -crop "$1" +repage -depth 8 "rgb:$2"; }
# window_named PATTERN [SECONDS]: the id of the first visible window whose
# name matches PATTERN, waited for up to SECONDS (default 60). Searched
# again every half second rather than with xdotool's --sync: a search that
# meets a window being destroyed meanwhile (the last program's, slow to go
# on a busy machine) ends with an X error (BadWindow) and no answer.
window_named() {
  deadline=$(($(date +%s) + ${2:-60}))
  while :; do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    if [ -n "$found" ]; then
      echo "$found"
      return 0
    fi
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.5
  done
}
