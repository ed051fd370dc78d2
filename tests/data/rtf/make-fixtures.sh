#!/usr/bin/env bash
# Makes the RTF fixtures of the reader's tests from the sources in src/: LibreOffice
# Writer (headless) writes each HTML or flat ODT source as RTF, pandoc writes the
# Markdown source as RTF, and LibreOffice then reads every RTF back as UTF-8 text, which
# is what the tests compare the reader's text with. Needs the Debian packages
# libreoffice-writer-nogui (or libreoffice-writer) and pandoc; run it by hand and commit
# the results: the build does not need either program. word-east-asian.rtf and
# word-header-link.rtf (in the shape Word writes) and textedit.rtf are written by hand;
# their tests hold the exact text.
set -euo pipefail
cd "$(dirname "$0")"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
office=(soffice "-env:UserInstallation=file://$profile" --headless)

for src in src/*.html; do
  "${office[@]}" --infilter="HTML (StarWriter)" --convert-to rtf --outdir . "$src" >/dev/null
done
for src in src/*.fodt; do
  "${office[@]}" --convert-to rtf --outdir . "$src" >/dev/null
done
for src in src/*.md; do
  name=$(basename "$src" .md)
  pandoc -s -f markdown -t rtf -o "$name.rtf" "$src"
done
for rtf in *.rtf; do
  "${office[@]}" --convert-to "txt:Text (encoded):UTF8" --outdir . "$rtf" >/dev/null
done
