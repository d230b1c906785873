# Sourced by the Wine tests that register a copy of the game in the
# prefix's registry, where the game's installer puts it.
game_key='HKLM\SOFTWARE\EA Games\Need For Speed Hot Pursuit 2'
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
