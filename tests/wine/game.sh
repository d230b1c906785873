# Sourced by the Wine tests that register a copy of the game in the
# prefix's registry, where the game's installer puts it.
# The key comes from the build (VORLIX_GAME_KEY), as the program spells it.
game_key=${VORLIX_GAME_KEY:?VORLIX_GAME_KEY: der Registry-Schlüssel des Spiels, vom Build gesetzt}
# register_game VIEW FOLDER: the game's folder in the registry's 32- or
# 64-bit view.
register_game() {
  wine reg add "$game_key" /v "Install Dir" /t REG_SZ /d "$2" /f "/reg:$1" >/dev/null
}
# The game in neither view.
forget_game() {
  wine reg delete "$game_key" /f /reg:32 >/dev/null 2>&1 || true
  wine reg delete "$game_key" /f /reg:64 >/dev/null 2>&1 || true
}
