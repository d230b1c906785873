# Sourced by the tests that read a real window by its pixels, in Xvfb and
# under Wine.
# grab GEOMETRY FILE: the pixels of the window $wid inside GEOMETRY
# (WIDTHxHEIGHT+X+Y), as raw RGB bytes, to compare with another grab.
grab() { import -window "$wid" -crop "$1" +repage -depth 8 "rgb:$2"; }
