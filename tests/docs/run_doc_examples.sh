#!/usr/bin/env bash
# Runs the examples of one page of docs/ as a reader would: every ```sh block, in order, as one script, in a fresh
# folder that holds a demo image made by make-demo (demo.bin, with its tolme.dat), with the built programs on PATH.
# A command fails the test by a status other than 0, or other than N where its line ends in "# status N".
# Command blocks marked bash, shell, console or not marked at all are refused: each would escape the run. A block
# marked "python NAME.py" is a script the page shows whole: it is written to NAME.py, for the sh blocks after it.
#   run_doc_examples.sh PAGE.md PROGRAM_FOLDER...
set -euo pipefail
page="$(realpath "$1")"
shift
for folder in "$@"; do PATH="$(realpath "$folder"):$PATH"; done
export PATH QT_QPA_PLATFORM=offscreen

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
script="$work/examples.sh"

# The page's sh blocks become one script: each command line is preceded by its place on the page, so that a
# failure names it (a line that goes on from the one before, after a backslash, a pipe or &&, is not), and a line ending in "# status N" is run as a condition whose status is compared with N.
awk -v page="$(basename "$page")" '
  function quoted(text) { gsub(/\047/, "\047\\\047\047", text); return "\047" text "\047" }
  /^```/ {
    if (fence) { if (script != "") print "TOLVANE_DOC_SCRIPT_END"; fence = 0; script = ""; next }
    fence = 1; tag = substr($0, 4); split(tag, words, /[ \t]+/); gsub(/[ \t]/, "", tag); start = NR
    if (words[1] == "python" && words[2] ~ /^[A-Za-z0-9_]+\.py$/) {
      script = words[2]
      printf "cat > %s <<\047TOLVANE_DOC_SCRIPT_END\047\n", script
    }
    if (tag == "" || tag ~ /^(bash|shell|console|zsh|sh-session)$/) {
      printf "echo %s >&2; exit 1\n", quoted(page ":" NR ": a command block not marked sh is never run; mark it sh, or text for output")
    }
    next
  }
  fence && script != "" { print; next }
  fence && tag == "sh" {
    if ($0 ~ /^[ \t]*(#|$)/) next
    if (!continued) printf "doc_line=%d; doc_text=%s\n", NR, quoted($0)
    continued = $0 ~ /(\\|\||&&)[ \t]*$/
    if (match($0, /[ \t]#[ \t]*status[ \t]+[0-9]+/)) {
      expected = substr($0, RSTART, RLENGTH); sub(/.*status[ \t]+/, "", expected)
      command = substr($0, 1, RSTART - 1)
      printf "if %s; then status=0; else status=$?; fi\n", command
      printf "[ \"$status\" -eq %d ] || { echo \"%s:$doc_line: status $status, not %d: $doc_text\" >&2; exit 1; }\n",
             expected, page, expected
    } else {
      print
    }
  }
  END { if (fence) printf "echo %s >&2; exit 1\n", quoted(page ": a code block is not closed") }
' "$page" >"$script"

cd "$work"
tolvane-cli make-demo demo.bin >/dev/null
bash -c "set -euo pipefail; trap 'echo \"$(basename "$page"):\$doc_line: failed with status \$?: \$doc_text\" >&2' ERR; . '$script'"
