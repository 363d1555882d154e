#!/usr/bin/env bash
# Builds the Debian package from a build folder with cpack, as a user would, and checks what it holds: its
# name, both programs, the launcher entry and icon, manual pages that read as pages, Depends worked out from
# the programs' libraries, and no error from lintian.
#   check_debian_package.sh BUILD_DIR VERSION
set -euo pipefail
build="$1"
version="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "check_debian_package: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log" >&2; fail "cpack failed"; }
deb="$out/tolvane-editor_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$out")"

contents="$(dpkg-deb -c "$deb" | awk '{print $NF}')"
for path in ./usr/bin/tolvane-editor ./usr/bin/tolvane-cli \
            ./usr/share/applications/tolvane-editor.desktop \
            ./usr/share/icons/hicolor/scalable/apps/tolvane-editor.svg \
            ./usr/share/man/man1/tolvane-editor.1.gz ./usr/share/man/man1/tolvane-cli.1.gz \
            ./usr/share/doc/tolvane-editor/copyright ./usr/share/doc/tolvane-editor/changelog.gz; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done

# The Python module and its stubs, where Debian's python3 finds them, when the build made the module.
if [ -e "$build/python/tolvane.pyi" ]; then
  grep -qx './usr/lib/python3/dist-packages/tolvane\.cpython-.*\.so' <<<"$contents" || fail "the package lacks the tolvane module"
  grep -qxF ./usr/lib/python3/dist-packages/tolvane.pyi <<<"$contents" || fail "the package lacks tolvane.pyi"
  grep -q '\bpython3\b' <<<"$(dpkg-deb -f "$deb" Depends)" || fail "Depends lacks python3"
fi

[ "$(dpkg-deb -f "$deb" Package)" = tolvane-editor ] || fail "wrong Package field"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "wrong Version field"
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libc6 libqt6widgets6 libqt6gui6 libqt6core6 libpng16-16; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done

# Each manual page is a gzip-compressed page of its own program. The package is unpacked once into a folder and
# each page read whole: a pipe closed after its first line would stop the writers before it with SIGPIPE.
dpkg-deb -x "$deb" "$out/root"
for page in tolvane-editor tolvane-cli; do
  heading="$(gzip -dc "$out/root/usr/share/man/man1/$page.1.gz" | sed -n 1p)"
  [[ "$heading" == ".TH ${page^^} 1 "* ]] || fail "$page.1.gz does not start as its page: $heading"
done

report="$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' || true)"
if grep -q '^E:' <<<"$report"; then
  echo "$report" >&2
  fail "lintian reports errors"
fi
echo "$deb: $(wc -l <<<"$contents") entries; Depends: $depends"
[ -z "$report" ] || echo "lintian: $report"
