#!/bin/sh
# PO, XLIFF and workbook files of vorlix-cli through the real programs translators
# use, the files as the witness: a made-up game whose texts are the ones
# spreadsheets and translation tools mangle (007, 1/2, =1+1, a 20-digit
# number, CR LF, a lone LF, every byte 1-255, empty texts, spaces at the
# ends), in folders whose names hold umlauts.
#
# - PO: the export passes `msgfmt -c --check-format`; a translation made with
#   gettext's tools (msgmerge, msgfilter) and one made with translate-toolkit's
#   (pot2po, podebug) import back, and both files of the language then hold
#   exactly the bytes these tools' changes give.
# - Workbooks: the .xlsx is opened and saved by LibreOffice, as .xlsx and as
#   .ods, and imported into a game whose texts are all out of date: both
#   files of the language are again byte for byte those of the fixture.
# - XLIFF: imports back unchanged, and after translate-toolkit (pofilter;
#   xliff2po, podebug and po2xliff) and OmegaT (console-translate with a
#   memory in tm/auto; every entry with a text a segment) byte for byte as
#   these tools' changes give.
# - JSON of check and stats, read back by Python's json module.
# - A Russian language in Windows-1251 through the same tools (--codepage).
# - A Polish one saved by LibreOffice as CSV in ISO-8859-2, Windows-1250,
#   UTF-16 and Windows-1252 (where its letters become "?").
#
# The expected files are built here from the texts, without vorlix-cli.
#
# usage: wine_formats_test.sh VORLIX-CLI
#   A VORLIX-CLI ending in .exe runs under Wine (WINEPREFIX names the prefix)
#   and gets its paths as Windows paths on drive C:.
# VORLIX_HOST_CLI, when set, is the Linux build of vorlix-cli: it exports and
# imports the same files, and both builds must give the same bytes and the
# same help.
# Exits 77 (skipped) when a program it needs is missing.
set -eu

[ $# -eq 1 ] || { echo "Aufruf: $0 VORLIX-CLI" >&2; exit 2; }
cli=$1
wine=""
case $cli in *.exe) wine=wine ;; esac
tools="iconv msgcat msgfmt msgmerge msgfilter pot2po podebug pofilter xliff2po po2xliff omegat soffice python3 $wine"
for tool in $tools; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "SKIP: $tool fehlt (scripts/install-deps.sh installiert es)"; exit 77; }
done
export LANG=C.UTF-8 SOURCE_DATE_EPOCH=1700000000
host=${VORLIX_HOST_CLI:-}

# Under Wine everything lies on drive C of the prefix, where a Windows user's
# files would be.
if [ -n "$wine" ]; then
  : "${WINEPREFIX:?WINEPREFIX muss gesetzt sein}"
  . "$(dirname "$0")/../../scripts/wine.sh"
  wine_start
  mkdir -p "$WINEPREFIX/drive_c"
  work=$(mktemp -d "$WINEPREFIX/drive_c/Prüfung XXXXXX")
else
  work=$(mktemp -d)
fi
# LibreOffice's profile goes by a file URL: a folder without space or umlaut.
# So does OmegaT's project (it cannot read its project file in such a folder).
profile=$(mktemp -d)
omegat=$(mktemp -d)
trap '[ -z "$wine" ] || wine_stop; [ -n "${VORLIX_KEEP:-}" ] || rm -rf "$work" "$profile" "$omegat"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The path as the program under test is given it.
arg() {
  if [ -n "$wine" ]; then
    # shellcheck disable=SC1003 # one backslash for tr
    printf 'C:%s' "${1#"$WINEPREFIX/drive_c"}" | tr / '\\'
  else
    printf %s "$1"
  fi
}
# The program under test; it must succeed.
under_test() {
  status=0
  $wine "$cli" "$@" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = 0 ] || fail "vorlix-cli $* (Status $status): $(cat "$work/err")"
}
on_host() {
  "$host" "$@" >"$work/out" 2>"$work/err" || fail "Linux-Build: vorlix-cli $*: $(cat "$work/err")"
}

# The game's files, built from a folder of texts (one file each, Windows-1252
# bytes, named so that the glob gives the game's order) into TEXTDIR.narrow
# and TEXTDIR.wide: a table of 32-bit offsets, little-endian, then each
# string with its terminating zero; the wide file widens each byte to 16 bits.
build() {  # build TEXTDIR
  dir=$1
  [ -f "$dir.narrow" ] && return 0
  set -- "$dir"/*
  narrow=$((4 * $#)) wide=$((4 * $#)) table="" wtable=""
  for size in $(wc -c /dev/null "$dir"/* | sed '1d;$d' | awk '{print $1}'); do
    table="$table $((narrow & 255)) $((narrow >> 8 & 255)) $((narrow >> 16 & 255)) $((narrow >> 24))"
    wtable="$wtable $((wide & 255)) $((wide >> 8 & 255)) $((wide >> 16 & 255)) $((wide >> 24))"
    narrow=$((narrow + size + 1)) wide=$((wide + 2 * (size + 1)))
  done
  for f in "$@"; do
    cat "$f"
    printf '\000'
  done >"$dir.strings"
  # The tables as octal escapes, for printf to turn into bytes.
  # shellcheck disable=SC2059,SC2086
  { printf "$(printf '\\%03o' $table)"; cat "$dir.strings"; } >"$dir.narrow"
  # shellcheck disable=SC2059,SC2086
  { printf "$(printf '\\%03o' $wtable)"; iconv -f ISO-8859-1 -t UTF-16LE "$dir.strings"; } >"$dir.wide"
}
make_game() {  # make_game FOLDER GERMAN-TEXTDIR
  mkdir -p "$1/Text"
  build "$fix/keys"
  build "$fix/ENG"
  build "$2"
  cp "$fix/keys.narrow" "$1/Text/text.dbg"
  cp "$fix/ENG.narrow" "$1/Text/text.ENG"
  cp "$fix/ENG.wide" "$1/Text/unicodeText.ENG"
  cp "$2.narrow" "$1/Text/text.GER"
  cp "$2.wide" "$1/Text/unicodeText.GER"
}
# Both files of GER in FOLDER hold TEXTDIR's texts; the rest is untouched.
same() {  # same FOLDER TEXTDIR WHAT
  build "$2"
  cmp -s "$2.narrow" "$1/Text/text.GER" || fail "$3: text.GER nicht wie erwartet"
  cmp -s "$2.wide" "$1/Text/unicodeText.GER" || fail "$3: unicodeText.GER nicht wie erwartet"
  for f in text.dbg text.ENG unicodeText.ENG; do
    cmp -s "$game/Text/$f" "$1/Text/$f" || fail "$3: $f verändert"
  done
}
# A fresh game whose GER holds BEFORE's texts imports FILE (with the options
# after EXPECTED): then GER holds EXPECTED's. The Linux build does the same on
# a game of its own. The import's summary is left in $work/summary.
import_check() {  # import_check WHAT BEFORE FILE EXPECTED [OPTION...]
  what=$1 before=$2 file=$3 expected=$4
  shift 4
  make_game "$work/Spiel Bär $what" "$before"
  under_test --install-dir "$(arg "$work/Spiel Bär $what")" import GER "$(arg "$file")" "$@"
  tr -d '\r' <"$work/out" >"$work/summary"
  same "$work/Spiel Bär $what" "$expected" "$what"
  if [ -n "$host" ]; then
    make_game "$work/Linux $what" "$before"
    on_host --install-dir "$work/Linux $what" import GER "$file" "$@"
    same "$work/Linux $what" "$expected" "$what (Linux-Build)"
  fi
}
# The import's summary says SENTENCE.
said() {  # said WHAT SENTENCE
  grep -qF "$2" "$work/summary" || fail "$1: die Zusammenfassung sagt nicht \"$2\": $(cat "$work/summary")"
}
# Said of a file that lost the record of the texts it started from.
gone="Die Datei nennt nicht, von welchem Text ihre Einträge ausgingen"

# The texts: KEY, English, German, as printf formats in UTF-8.
fix=$work/texts
mkdir -p "$fix/keys" "$fix/ENG" "$fix/GER"
n=0
# shellcheck disable=SC2059 # the texts are formats
put() { printf "$2" | iconv -f UTF-8 -t WINDOWS-1252 >"$1"; }
entry() {
  name=$(printf %03d-%s $n "$1")
  n=$((n + 1))
  put "$fix/keys/$name" "$1"
  put "$fix/ENG/$name" "$2"
  put "$fix/GER/$name" "$3"
}
entry NULL_SIEBEN 007 007
entry HALB 1/2 1/2
entry FORMEL =1+1 =1+1
entry ZAHL 12345678901234567890 12345678901234567890
entry ZEILEN 'First line\r\nsecond line' 'Erste Zeile\r\nzweite Zeile'
entry LF 'top\nbottom' 'oben\nunten'
entry BYTES '' ''
# shellcheck disable=SC2059
printf "$(printf '\\%03o' $(seq 1 255))" >"$fix/GER/006-BYTES"
[ "$(od -An -v -tu1 "$fix/GER/006-BYTES" | tr -s ' \n' '  ')" = " $(seq -s ' ' 1 255) " ] ||
  fail "die Bytes 1 bis 255 kamen nicht so in die Datei"
cp "$fix/GER/006-BYTES" "$fix/ENG/006-BYTES"
entry LEER 'Empty in German' ''
entry NUR_DEUTSCH '' 'Nur auf Deutsch'
entry LEER_BEIDE '' ''
entry UMLAUTE 'Size for bears: oversize' 'Größe für Bären: Übermaß'
entry FORMAT '%%d laps left, %%s' '%%d Runden übrig, %%s'
entry LEERZEICHEN '  two  spaces, at the end ' '  zwei  Leerzeichen, am Ende '
entry KOMMA 1.5 1,5
entry UMBRUCH '\r\n' '\r\n'
entry APOSTROPH "'quoted" "'zitiert"
entry WAHR TRUE WAHR
# A key that is its own English text: xliff2po drops the location of a unit
# whose id is its source.
entry OK OK OK

game="$work/Spiel Übersetzung"
make_game "$game" "$fix/GER"
out="$work/Übersetzung"
mkdir -p "$out"

# --- PO ---------------------------------------------------------------------
under_test --install-dir "$(arg "$game")" export GER --source ENG -o "$(arg "$out/ger.po")"
under_test --install-dir "$(arg "$game")" export ENG -o "$(arg "$out/eng.pot")"
msgfmt -c --check-format -o /dev/null "$out/ger.po" 2>"$work/err" || fail "msgfmt -c lehnt ger.po ab: $(cat "$work/err")"
msgfmt -c --check-format -o /dev/null "$out/eng.pot" 2>"$work/err" || fail "msgfmt -c lehnt eng.pot ab: $(cat "$work/err")"
# PO escapes every CR: a raw one is a line end written in text mode.
for f in ger.po eng.pot; do
  ! grep -q "$(printf '\r')" "$out/$f" || fail "$f enthält CR"
done
# The same messages as the Linux build's; the gettext library wraps long
# lines at other places on Windows, so they are compared unwrapped.
if [ -n "$host" ]; then
  mkdir -p "$work/linux"
  on_host --install-dir "$game" export GER --source ENG -o "$work/linux/ger.po"
  on_host --install-dir "$game" export ENG -o "$work/linux/eng.pot"
  for f in ger.po eng.pot; do
    msgcat --no-wrap -o "$work/linux/$f.a" "$work/linux/$f" 2>/dev/null
    msgcat --no-wrap -o "$work/linux/$f.b" "$out/$f" 2>/dev/null
    cmp -s "$work/linux/$f.a" "$work/linux/$f.b" || fail "$f des Linux-Builds ist anders"
  done
fi
import_check "PO unverändert" "$fix/GER" "$out/ger.po" "$fix/GER"

# gettext: the translation brought up to date with the template, then every
# "e" of the translations made "E" (the header stays).
msgmerge --quiet -o "$out/gettext.po" "$out/ger.po" "$out/eng.pot" 2>/dev/null ||
  fail "msgmerge"
msgfilter --keep-header -i "$out/gettext.po" -o "$out/gettext.po" tr e E 2>/dev/null || fail "msgfilter"
msgfmt -c --check-format -o /dev/null "$out/gettext.po" 2>"$work/err" || fail "msgfmt -c lehnt gettext.po ab: $(cat "$work/err")"
# A text the same as the English is exported untranslated (an empty msgstr),
# which msgfilter leaves empty and the import leaves as it is.
mkdir -p "$fix/gettext"
for f in "$fix/GER"/*; do
  if cmp -s "$f" "$fix/ENG/${f##*/}"; then cp "$f" "$fix/gettext/${f##*/}"; else tr e E <"$f" >"$fix/gettext/${f##*/}"; fi
done
import_check "gettext" "$fix/GER" "$out/gettext.po" "$fix/gettext"
# msgmerge takes the extracted comments from the template: the record of each
# start is gone, and the import says so.
said gettext "$gone"

# translate-toolkit: a new translation from the template and the old one,
# then every text put in brackets (podebug takes the English where the
# translation is empty, and puts a closing LF after the bracket).
pot2po --progress=none -t "$out/ger.po" "$out/eng.pot" "$out/pot2po.po" 2>/dev/null || fail "pot2po"
podebug --progress=none --rewrite=bracket -i "$out/pot2po.po" -o "$out/podebug.po" 2>/dev/null || fail "podebug"
msgfmt -c --check-format -o /dev/null "$out/podebug.po" 2>"$work/err" || fail "msgfmt -c lehnt podebug.po ab: $(cat "$work/err")"
mkdir -p "$fix/podebug"
for from in "$fix/GER"/*; do
  f=${from##*/}
  [ -s "$from" ] || from="$fix/ENG/$f"
  if [ "$(tail -c 1 "$from" | od -An -tx1 | tr -d ' ')" = 0a ]; then
    { printf '['; head -c -1 "$from"; printf ']\n'; } >"$fix/podebug/$f"
  else
    { printf '['; cat "$from"; printf ']'; } >"$fix/podebug/$f"
  fi
done
# "[\r]\n": its break is a bare LF where the entry had CR LF, so import
# gives it its CR back.
printf '[\r]\r\n' >"$fix/podebug/014-UMBRUCH"
import_check "translate-toolkit" "$fix/GER" "$out/podebug.po" "$fix/podebug"
said translate-toolkit "$gone"

# --- Workbooks --------------------------------------------------------------
under_test --install-dir "$(arg "$game")" export GER --source ENG -o "$(arg "$out/ger.xlsx")"
for format in xlsx ods; do
  soffice "-env:UserInstallation=file://$profile" --headless --convert-to $format \
    --outdir "$out/LibreOffice $format" "$out/ger.xlsx" >"$work/err" 2>&1 ||
    fail "LibreOffice ($format): $(cat "$work/err")"
  [ -s "$out/LibreOffice $format/ger.$format" ] || fail "LibreOffice schrieb kein ger.$format: $(cat "$work/err")"
done
# Every GER text out of date and without a line break. The workbooks keep the
# hidden record of each text's start: the translator changed nothing, so every
# entry keeps the game's text. With --ignore-start each entry is written, and
# ENG's texts decide where LF gets its CR back.
mkdir -p "$fix/alt"
for f in "$fix/GER"/*; do printf alt >"$fix/alt/${f##*/}"; done
entries=$(find "$fix/GER" -type f | wc -l)
for what in xlsx "LibreOffice xlsx" "LibreOffice ods"; do
  case $what in
    xlsx) file=$out/ger.xlsx ;;
    "LibreOffice xlsx") file="$out/LibreOffice xlsx/ger.xlsx" ;;
    *) file="$out/LibreOffice ods/ger.ods" ;;
  esac
  import_check "$what, Ausgangstext" "$fix/alt" "$file" "$fix/alt"
  said "$what" "0 Texte geändert."
  said "$what" "im Spiel inzwischen schon: $entries Einträge behalten den Text des Spiels."
  import_check "$what" "$fix/alt" "$file" "$fix/GER" --ignore-start
done

# --- XLIFF ------------------------------------------------------------------
under_test --install-dir "$(arg "$game")" export GER --source ENG -o "$(arg "$out/ger.xlf")"
if [ -n "$host" ]; then
  on_host --install-dir "$game" export GER --source ENG -o "$work/linux/ger.xlf"
  cmp -s "$work/linux/ger.xlf" "$out/ger.xlf" || fail "ger.xlf des Linux-Builds ist anders"
fi
import_check "XLIFF unverändert" "$fix/GER" "$out/ger.xlf" "$fix/GER"
# A game whose texts are all out of date: each unit records the text it
# started from, which the translator left alone, so the game's texts stay.
# With --ignore-start it takes every translated unit; where the target only
# repeats the source (GER empty or the same as ENG) the unit is not
# translated and the old text stays.
mkdir -p "$fix/xliff-alt"
translated=0
for from in "$fix/GER"/*; do
  f=${from##*/}
  if [ -s "$from" ] && ! cmp -s "$from" "$fix/ENG/$f"; then
    cp "$from" "$fix/xliff-alt/$f"
    translated=$((translated + 1))
  else
    printf alt >"$fix/xliff-alt/$f"
  fi
done
import_check "XLIFF, Ausgangstext" "$fix/alt" "$out/ger.xlf" "$fix/alt"
said "XLIFF, Ausgangstext" "im Spiel inzwischen schon: $translated Einträge behalten den Text des Spiels."
import_check "XLIFF in veralteten Texten" "$fix/alt" "$out/ger.xlf" "$fix/xliff-alt" --ignore-start
# The units record their language and code page: the file is refused for
# another language, and in another code page (German's own is 1252 unless
# named for it).
status=0
$wine "$cli" --install-dir "$(arg "$game")" --codepage GER=1250 import GER "$(arg "$out/ger.xlf")" >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 1 ] && grep -qF "wurde in Windows-1252 exportiert, eingestellt ist Windows-1250" "$work/err" ||
  fail "XLIFF in einer anderen Codepage nicht abgelehnt (Status $status): $(cat "$work/err")"

# translate-toolkit: pofilter reads the XLIFF and writes the units its checks
# flag (with prefixed namespaces), which import as they are; xliff2po makes a
# PO of it that msgfmt takes, podebug puts every text in brackets, po2xliff
# turns that back into XLIFF, and it imports.
pofilter --progress=none -t simplecaps "$out/ger.xlf" "$out/pofilter.xlf" 2>/dev/null || fail "pofilter"
grep -q "trans-unit" "$out/pofilter.xlf" || fail "pofilter fand nichts, der Test prüft dann nichts"
import_check "pofilter" "$fix/GER" "$out/pofilter.xlf" "$fix/GER"
xliff2po --progress=none "$out/ger.xlf" "$out/xliff2po.po" 2>/dev/null || fail "xliff2po"
msgfmt -c -o /dev/null "$out/xliff2po.po" 2>"$work/err" || fail "msgfmt -c lehnt die PO von xliff2po ab: $(cat "$work/err")"
[ "$(grep -c '^msgid' "$out/xliff2po.po")" = $((n + 1)) ] || fail "xliff2po sieht nicht jeden Eintrag"
podebug --progress=none --rewrite=bracket -i "$out/xliff2po.po" -o "$out/xliff2po-debug.po" 2>/dev/null || fail "podebug"
po2xliff --progress=none "$out/xliff2po-debug.po" "$out/po2xliff.xlf" 2>/dev/null || fail "po2xliff"
mkdir -p "$fix/po2xliff"
cp "$fix/podebug"/* "$fix/po2xliff/"
# XLIFF writes the CR LF of "\r\n" as LF, which podebug then keeps after the bracket.
printf '[]\r\n' >"$fix/po2xliff/014-UMBRUCH"
import_check "po2xliff" "$fix/GER" "$out/po2xliff.xlf" "$fix/po2xliff"
# The record of each unit's language, code page and start came through the PO.
[ "$(grep -c '<note from="developer">vorlix-start: GER 1252 ' "$out/po2xliff.xlf")" = "$n" ] ||
  fail "po2xliff.xlf hat nicht je Eintrag die Notiz vorlix-start"
! grep -qF "$gone" "$work/summary" || fail "po2xliff: $(cat "$work/summary")"

# OmegaT: a project with the XLIFF as its source and a memory in tm/auto that
# knows two of the English texts. Every entry with a text is a segment;
# OmegaT fills in the units whose target only repeated the source and keeps
# the rest; the translated file imports.
omegat_project() {  # omegat_project DIR
  mkdir -p "$1/source" "$1/target" "$1/tm/auto" "$1/glossary" "$1/dictionary" "$1/omegat"
  cat >"$1/omegat.project" <<'PROJECT'
<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<omegat>
  <project version="1.0">
    <source_dir>source</source_dir>
    <target_dir>target</target_dir>
    <tm_dir>tm</tm_dir>
    <glossary_dir>glossary</glossary_dir>
    <glossary_file>glossary/glossary.txt</glossary_file>
    <dictionary_dir>dictionary</dictionary_dir>
    <source_lang>EN</source_lang>
    <target_lang>DE</target_lang>
    <source_tok>org.omegat.tokenizer.LuceneEnglishTokenizer</source_tok>
    <target_tok>org.omegat.tokenizer.LuceneGermanTokenizer</target_tok>
    <sentence_seg>false</sentence_seg>
    <support_default_translations>true</support_default_translations>
    <remove_tags>false</remove_tags>
  </project>
</omegat>
PROJECT
  cat >"$1/tm/auto/memory.tmx" <<'MEMORY'
<?xml version="1.0" encoding="UTF-8"?>
<tmx version="1.4">
  <header creationtool="vorlix-test" creationtoolversion="1" segtype="paragraph" o-tmf="none" adminlang="EN" srclang="EN" datatype="plaintext"/>
  <body>
    <tu><tuv xml:lang="EN"><seg>Empty in German</seg></tuv><tuv xml:lang="DE"><seg>Leer auf Deutsch</seg></tuv></tu>
    <tu><tuv xml:lang="EN"><seg>1/2</seg></tuv><tuv xml:lang="DE"><seg>½</seg></tuv></tu>
  </body>
</tmx>
MEMORY
}
omegat_project "$omegat/project"
cp "$out/ger.xlf" "$omegat/project/source/ger.xlf"
omegat --mode=console-translate "--config-dir=$omegat/config" "$omegat/project" >"$work/omegat.log" 2>&1 ||
  fail "OmegaT: $(tail -n 5 "$work/omegat.log")"
[ -s "$omegat/project/target/ger.xlf" ] || fail "OmegaT schrieb kein target/ger.xlf: $(tail -n 5 "$work/omegat.log")"
cp "$omegat/project/target/ger.xlf" "$out/omegat.xlf"
# Segments: every entry but LEER_BEIDE and UMBRUCH, which hold nothing to translate.
segments=$(awk -F'\t' '$1 ~ /^Total:/ {gsub(/ /, "", $2); print $2}' "$omegat/project/omegat/project_stats.txt")
[ "$segments" = $((n - 2)) ] || fail "OmegaT zählt $segments Segmente statt $((n - 2))"
mkdir -p "$fix/omegat"
cp "$fix/GER"/* "$fix/omegat/"
printf 'Leer auf Deutsch' >"$fix/omegat/007-LEER"
printf '\275' >"$fix/omegat/001-HALB"
import_check "OmegaT" "$fix/GER" "$out/omegat.xlf" "$fix/omegat"
[ "$(grep -c '<note from="developer">vorlix-start: GER 1252 ' "$out/omegat.xlf")" = "$n" ] ||
  fail "OmegaT behielt nicht je Eintrag die Notiz vorlix-start"
! grep -qF "$gone" "$work/summary" || fail "OmegaT: $(cat "$work/summary")"

# --- JSON -------------------------------------------------------------------
# check and stats for scripts: what a JSON reader (Python's) reads back is
# what the text output says. The fixture's control bytes are problems, so
# check exits 3 as it does without --format json.
status=0
$wine "$cli" --install-dir "$(arg "$game")" check --format json >"$out/check.json" 2>"$work/err" || status=$?
[ "$status" = 3 ] || fail "check --format json: Status $status statt 3: $(cat "$work/err")"
status=0
$wine "$cli" --install-dir "$(arg "$game")" check >"$work/check.txt" 2>"$work/err" || status=$?
[ "$status" = 3 ] || fail "check: Status $status statt 3: $(cat "$work/err")"
under_test --install-dir "$(arg "$game")" stats --format json
cp "$work/out" "$out/stats.json"
python3 - "$out/check.json" "$work/check.txt" "$out/stats.json" $n <<'PYTHON' || fail "JSON von check oder stats nicht wie erwartet"
import json, sys
check = json.load(open(sys.argv[1], encoding="utf-8"))
text = open(sys.argv[2], encoding="utf-8").read().replace("\r\n", "\n").splitlines()
stats = json.load(open(sys.argv[3], encoding="utf-8"))
entries = int(sys.argv[4])
assert check["problemCount"] == len(check["problems"]) > 0, check["problemCount"]
assert check["summary"] == text[-1], (check["summary"], text[-1])
for p in check["problems"]:
    assert set(p) == {"kind", "language", "index", "key", "message"}, p
    line = p["language"] + ("" if p["index"] is None else " %d" % p["index"]) + ("" if p["key"] is None else " " + p["key"])
    assert line + ": " + p["message"] in text, line
assert [l["code"] for l in stats["languages"]] == ["ENG", "GER"], stats
assert all(l["entries"] == entries for l in stats["languages"]), stats
assert stats["reference"] == "ENG" and stats["languages"][0]["isReference"]
PYTHON
# --- A language of another code page: Russian in Windows-1251 -------------
# Exported with --codepage 1251, through gettext's and translate-toolkit's
# tools and LibreOffice's .ods, and imported again in 1251: the Cyrillic
# letters and every byte 1-255 arrive as the bytes the tools' changes give.
# The expected files are changed byte by byte (sed on the 1251 bytes), since
# iconv knows no character for 1251's undefined 0x98.
ru=$work/russisch
mkdir -p "$ru/keys" "$ru/ENG" "$ru/RUS"
rn=0
ru_entry() {  # KEY ENGLISH RUSSIAN, the texts as printf formats in UTF-8
  name=$(printf %03d-%s $rn "$1")
  rn=$((rn + 1))
  printf %s "$1" >"$ru/keys/$name"
  # shellcheck disable=SC2059
  printf "$2" >"$ru/ENG/$name"
  # shellcheck disable=SC2059
  printf "$3" | iconv -f UTF-8 -t WINDOWS-1251 >"$ru/RUS/$name"
}
ru_entry START 'Start the race' 'Начать гонку'
ru_entry POLIZEI 'Police: %%d cars' 'Полиция: %%d машин'
ru_entry ZEILEN 'One\r\ntwo' 'Один\r\nдва'
ru_entry BYTES 'All bytes' ''
# shellcheck disable=SC2059
printf "$(printf '\\%03o' $(seq 1 255))" >"$ru/RUS/003-BYTES"
make_ru() {  # make_ru FOLDER RUSSIAN-TEXTDIR
  mkdir -p "$1/Text"
  build "$ru/keys"
  build "$ru/ENG"
  build "$2"
  cp "$ru/keys.narrow" "$1/Text/text.dbg"
  cp "$ru/ENG.narrow" "$1/Text/text.ENG"
  cp "$ru/ENG.wide" "$1/Text/unicodeText.ENG"
  cp "$2.narrow" "$1/Text/text.RUS"
  cp "$2.wide" "$1/Text/unicodeText.RUS"
}
ru_check() {  # ru_check WHAT BEFORE FILE EXPECTED [IMPORT-OPTION ...]
  ru_what=$1 ru_before=$2 ru_file=$3 ru_expected=$4
  shift 4
  for b in tested host; do
    [ $b = host ] && [ -z "$host" ] && continue
    make_ru "$work/Russisch $b $ru_what" "$ru_before"
    if [ $b = tested ]; then
      under_test --install-dir "$(arg "$work/Russisch $b $ru_what")" --codepage 1251 import RUS "$(arg "$ru_file")" "$@"
    else
      on_host --install-dir "$work/Russisch $b $ru_what" --codepage 1251 import RUS "$ru_file" "$@"
    fi
    build "$ru_expected"
    cmp -s "$ru_expected.narrow" "$work/Russisch $b $ru_what/Text/text.RUS" || fail "$ru_what ($b): text.RUS nicht wie erwartet"
    cmp -s "$ru_expected.wide" "$work/Russisch $b $ru_what/Text/unicodeText.RUS" || fail "$ru_what ($b): unicodeText.RUS nicht wie erwartet"
  done
}
rgame="$work/Spiel Russisch"
make_ru "$rgame" "$ru/RUS"
under_test --install-dir "$(arg "$rgame")" --codepage 1251 export RUS --source ENG -o "$(arg "$out/rus.po")"
under_test --install-dir "$(arg "$rgame")" --codepage 1251 export ENG -o "$(arg "$out/rus-eng.pot")"
grep -q 'msgstr "Начать гонку"' "$out/rus.po" || fail "rus.po ohne die kyrillischen Buchstaben"
grep -q '"X-Vorlix-Codepage: 1251\\n"' "$out/rus.po" || fail "rus.po nennt seine Codepage nicht"
msgfmt -c --check-format -o /dev/null "$out/rus.po" 2>"$work/err" || fail "msgfmt -c lehnt rus.po ab: $(cat "$work/err")"
ru_check "PO russisch unverändert" "$ru/RUS" "$out/rus.po" "$ru/RUS"

# gettext: every Cyrillic "а" of the translations made "А".
msgfilter --keep-header -i "$out/rus.po" -o "$out/rus-gettext.po" sed -e 's/а/А/g' 2>/dev/null || fail "msgfilter (russisch)"
mkdir -p "$ru/gettext"
for f in "$ru/RUS"/*; do LC_ALL=C sed 's/\o340/\o300/g' "$f" >"$ru/gettext/${f##*/}"; done
ru_check "gettext russisch" "$ru/RUS" "$out/rus-gettext.po" "$ru/gettext"

# translate-toolkit: a new translation from the template, every text in brackets.
pot2po --progress=none -t "$out/rus.po" "$out/rus-eng.pot" "$out/rus-pot2po.po" 2>/dev/null || fail "pot2po (russisch)"
podebug --progress=none --rewrite=bracket -i "$out/rus-pot2po.po" -o "$out/rus-podebug.po" 2>/dev/null ||
  fail "podebug (russisch)"
mkdir -p "$ru/podebug"
for f in "$ru/RUS"/*; do { printf '['; cat "$f"; printf ']'; } >"$ru/podebug/${f##*/}"; done
ru_check "translate-toolkit russisch" "$ru/RUS" "$out/rus-podebug.po" "$ru/podebug"

# LibreOffice keeps the workbook's code page; read in another, it is refused.
under_test --install-dir "$(arg "$rgame")" --codepage 1251 export RUS --source ENG -o "$(arg "$out/rus.xlsx")"
soffice "-env:UserInstallation=file://$profile" --headless --convert-to ods \
  --outdir "$out/LibreOffice russisch" "$out/rus.xlsx" >"$work/err" 2>&1 || fail "LibreOffice (russisch): $(cat "$work/err")"
mkdir -p "$ru/alt"
for f in "$ru/RUS"/*; do printf alt >"$ru/alt/${f##*/}"; done
# Into a game whose texts differ from the export's: --ignore-start writes every entry.
# BYTES then brings '%' signs that ENG's text does not have: --force takes them.
ru_check "LibreOffice ods russisch" "$ru/alt" "$out/LibreOffice russisch/rus.ods" "$ru/RUS" --ignore-start --force
make_ru "$work/Russisch falsch" "$ru/alt"
status=0
$wine "$cli" --install-dir "$(arg "$work/Russisch falsch")" --codepage 1250 import RUS \
  "$(arg "$out/LibreOffice russisch/rus.ods")" >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "ods aus 1251 in 1250 eingelesen: Status $status"
grep -q "in Windows-1251 exportiert, eingestellt ist Windows-1250" "$work/err" || fail "Meldung: $(cat "$work/err")"

# --- CSV from LibreOffice in the encodings of Linux and Windows ---------------
# A Polish language in Windows-1250, exported as a workbook and saved by
# LibreOffice as CSV in ISO-8859-2 (its "Mitteleuropäisch (ISO-8859-2)"),
# in Windows-1250, and as "Unicode" (UTF-16 with its mark). Without
# --encoding the message names the encoding the bytes are in; with it, or by
# the mark, the Polish letters arrive as Windows-1250 bytes. Saved in
# Windows-1252, the letters it lacks become "?", which the import names.
pl=$work/polnisch
mkdir -p "$pl/keys" "$pl/ENG" "$pl/POL"
pn=0
pl_entry() {  # KEY ENGLISH POLISH, in UTF-8
  name=$(printf %03d-%s $pn "$1")
  pn=$((pn + 1))
  printf %s "$1" >"$pl/keys/$name"
  printf %s "$2" >"$pl/ENG/$name"
  printf %s "$3" | iconv -f UTF-8 -t WINDOWS-1250 >"$pl/POL/$name"
}
pl_entry PRESS 'Press any key' 'Naciśnij dowolny klawisz'
pl_entry LAP 'Lap' 'Okrążenie'
pl_entry LETTERS 'Letters' 'ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ'
make_pl() {  # make_pl FOLDER POLISH-TEXTDIR
  mkdir -p "$1/Text"
  build "$pl/keys"
  build "$pl/ENG"
  build "$2"
  cp "$pl/keys.narrow" "$1/Text/text.dbg"
  cp "$pl/ENG.narrow" "$1/Text/text.ENG"
  cp "$pl/ENG.wide" "$1/Text/unicodeText.ENG"
  cp "$2.narrow" "$1/Text/text.POL"
  cp "$2.wide" "$1/Text/unicodeText.POL"
}
mkdir -p "$pl/alt"
for f in "$pl/POL"/*; do printf alt >"$pl/alt/${f##*/}"; done
pgame="$work/Spiel Polnisch"
make_pl "$pgame" "$pl/POL"
under_test --install-dir "$(arg "$pgame")" --codepage 1250 export POL --source ENG -o "$(arg "$out/pol.xlsx")"
# LibreOffice's numbers of the encodings: 13 ISO-8859-2, 33 Windows-1250, 65535 UTF-16, 1 Windows-1252.
for enc in 13 33 65535 1; do
  soffice "-env:UserInstallation=file://$profile" --headless --convert-to "csv:Text - txt - csv (StarCalc):44,34,$enc" \
    --outdir "$out/LibreOffice csv $enc" "$out/pol.xlsx" >"$work/err" 2>&1 || fail "LibreOffice (CSV $enc): $(cat "$work/err")"
  [ -s "$out/LibreOffice csv $enc/pol.csv" ] || fail "LibreOffice schrieb kein pol.csv ($enc): $(cat "$work/err")"
done
# The file as it is: refused, the message naming the encoding.
pl_refused() {  # pl_refused FILE MESSAGE [OPTION...]
  pl_file=$1 pl_message=$2
  shift 2
  make_pl "$work/Polnisch abgelehnt" "$pl/alt"
  status=0
  $wine "$cli" --install-dir "$(arg "$work/Polnisch abgelehnt")" --codepage 1250 import POL "$(arg "$pl_file")" "$@" \
    >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = 1 ] || fail "$pl_file: Status $status statt 1"
  grep -qF "$pl_message" "$work/err" || fail "$pl_file: Meldung: $(cat "$work/err")"
  cmp -s "$pl/alt.narrow" "$work/Polnisch abgelehnt/Text/text.POL" || fail "$pl_file: text.POL verändert"
}
pl_refused "$out/LibreOffice csv 13/pol.csv" "Wurde die Datei in ISO-8859-2 gespeichert? Dann mit --encoding iso-8859-2 einlesen"
pl_refused "$out/LibreOffice csv 33/pol.csv" "Wurde die Datei in Windows-1250 gespeichert"
# UTF-8 (the export itself, as CSV) under a single-byte encoding.
under_test --install-dir "$(arg "$pgame")" --codepage 1250 export POL -o "$(arg "$out/pol.csv")"
pl_refused "$out/pol.csv" "die Datei ist gültiges UTF-8 (hier etwa „ś“), nicht Windows-1250" --encoding windows-1250
pl_check() {  # pl_check WHAT FILE [OPTION...]
  pl_what=$1 pl_file=$2
  shift 2
  make_pl "$work/Polnisch $pl_what" "$pl/alt"
  under_test --install-dir "$(arg "$work/Polnisch $pl_what")" --codepage 1250 import POL "$(arg "$pl_file")" --ignore-start "$@"
  cmp -s "$pl/POL.narrow" "$work/Polnisch $pl_what/Text/text.POL" || fail "$pl_what: text.POL nicht wie erwartet"
  cmp -s "$pl/POL.wide" "$work/Polnisch $pl_what/Text/unicodeText.POL" || fail "$pl_what: unicodeText.POL nicht wie erwartet"
}
pl_check "ISO-8859-2" "$out/LibreOffice csv 13/pol.csv" --encoding iso-8859-2
pl_check "Windows-1250" "$out/LibreOffice csv 33/pol.csv" --encoding windows-1250
pl_check "UTF-16" "$out/LibreOffice csv 65535/pol.csv"
# Windows-1252 has no ą ś ź ż ć ń ł: LibreOffice writes "?" for them.
make_pl "$work/Polnisch Fragezeichen" "$pl/POL"
under_test --install-dir "$(arg "$work/Polnisch Fragezeichen")" --codepage 1250 import POL \
  "$(arg "$out/LibreOffice csv 1/pol.csv")" --encoding windows-1252 --dry-run
grep -qF "Warnung: 3 Texte unterscheiden sich vom Spiel nur durch „?“" "$work/out" ||
  fail "Fragezeichen nicht genannt: $(cat "$work/out")"

# Both builds offer the same: the help of every command, line for line.
if [ -n "$host" ]; then
  for command in "" languages export import replace check stats diff; do
    # shellcheck disable=SC2086 # the empty command is no argument
    under_test $command --help
    tr -d '\r' <"$work/out" >"$work/help.tested"
    # shellcheck disable=SC2086
    on_host $command --help
    cmp -s "$work/help.tested" "$work/out" ||
      fail "vorlix-cli $command --help weicht vom Linux-Build ab: $(diff "$work/help.tested" "$work/out" | head -n 5)"
  done
fi

echo "PO, XLIFF und Arbeitsmappen durch msgfmt, gettext, translate-toolkit, OmegaT und LibreOffice: in Ordnung"
