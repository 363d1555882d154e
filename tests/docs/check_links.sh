#!/usr/bin/env bash
# Checks the links between the project's pages: every link to a file of the repository names one that exists, and
# a link to a part of a page (#anchor) names a heading of that page, as the anchors of rendered Markdown are made
# (lower case, punctuation dropped, blanks as hyphens). Code, in blocks or inline, holds no links.
#   check_links.sh PAGE.md...
set -euo pipefail

anchors() {  # the anchors of a page's headings, one a line
  grep -E '^#+ ' "$1" | sed -E 's/^#+ +//' | tr '[:upper:]' '[:lower:]' | sed -E 's/[^a-z0-9 _-]//g; s/ /-/g'
}

status=0
for page in "$@"; do
  folder="$(dirname "$page")"
  while IFS= read -r target; do
    case "$target" in http://* | https://* | mailto:*) continue ;; esac
    file="${target%%#*}"
    anchor=""
    [[ "$target" == *"#"* ]] && anchor="${target#*#}"
    linked="$page"
    [ -n "$file" ] && linked="$folder/$file"
    if [ ! -e "$linked" ]; then
      echo "$page: links to $target, which is not there" >&2
      status=1
    elif [ -n "$anchor" ] && ! anchors "$linked" | grep -qx -- "$anchor"; then
      echo "$page: links to $target, but $(basename "$linked") has no heading of that anchor" >&2
      status=1
    fi
  done < <(awk '/^```/ { code = !code; next } !code' "$page" | sed -E 's/`[^`]*`//g' |
           grep -oE '\]\([^)]+\)' | sed -E 's/^\]\(//; s/\)$//')
done
exit $status
