#!/usr/bin/env bash
# Checks an installed share/doc/lumenfold/: the copyright file is machine-readable (a DEP-5
# header, and every stanza a Files stanza with Copyright and License or a stand-alone License
# stanza), it covers the game, its font and word list and names every linked library under a
# licence with its text, and the notices it points to are installed beside it.
set -euo pipefail
doc=$1
copyright=$doc/copyright
[ -f "$copyright" ] || { echo "not installed: $copyright"; exit 1; }
head -n 1 "$copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  { echo "$copyright: no DEP-5 Format line"; exit 1; }
awk -v file="$copyright" '
  function check() {
    if (n == 0) return
    if (stanza == 1) { if (!format) bad("the header has no Format") }
    else if (files) { if (!copy || !lic) bad("stanza " stanza " (Files: " files ") needs Copyright and License") }
    else if (!lic) bad("stanza " stanza " has neither Files nor License")
    else if (!text) bad("stand-alone License stanza " stanza " (" lic ") has no text")
  }
  function bad(what_) { print file ": " what_; failed = 1 }
  /^[ \t]*$/ { check(); n = 0; files = copy = lic = format = text = ""; inlic = 0; next }
  {
    if (n == 0) stanza++
    n++
    if ($0 ~ /^[ \t]/) { if (inlic) text = 1; next }
    inlic = 0
    if ($0 ~ /^Format:/) format = 1
    else if ($0 ~ /^Files:/) files = substr($0, 8)
    else if ($0 ~ /^Copyright:/) copy = 1
    else if ($0 ~ /^License:/) { lic = substr($0, 10); inlic = 1 }
    else if ($0 !~ /^[A-Za-z][A-Za-z0-9-]*:/) bad("line " NR " is neither a field nor a continuation")
  }
  END { check(); exit failed }' "$copyright"
for files in "*" "assets/fonts/Quicksand-*" "data/bad_words.txt"; do
  grep -qxF "Files: $files" "$copyright" || { echo "$copyright: no stanza for $files"; exit 1; }
done
for part in SDL2 SDL2_image SDL2_ttf zlib Box2D toml++ SQLite curl OpenSSL ICU FreeType HarfBuzz libpq fontconfig; do
  grep -qE "^Comment: The licence of (.*, )?${part//+/\\+}(,| linked)" "$copyright" || { echo "$copyright: no licence for $part"; exit 1; }
  [ -s "$doc/licenses/$part.copyright" ] || { echo "not installed: $doc/licenses/$part.copyright"; exit 1; }
done
for notice in Quicksand.copyright cuss.license Apache-2.0.txt; do
  [ -s "$doc/licenses/$notice" ] || { echo "not installed: $doc/licenses/$notice"; exit 1; }
done
