# Sourced by the scripts that build once into the cache outside the clone.
#
# cache_folder_or_lock FOLDER: when FOLDER is complete, prints it and ends
# the script. Otherwise takes FOLDER's lock (file descriptor 9, held until
# the script ends): a second run started meanwhile (another clone, a second
# script) waits for the first, then finds the folder complete and ends the
# same way.
cache_folder_or_lock() {
  if [ -f "$1/.complete" ]; then
    echo "$1"
    exit 0
  fi
  mkdir -p "$(dirname "$1")"
  exec 9>"$1.lock"
  flock 9
  if [ -f "$1/.complete" ]; then
    echo "$1"
    exit 0
  fi
}
