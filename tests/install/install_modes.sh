#!/usr/bin/env bash
# Installs the build into a new temporary prefix under the strictest umask
# (077), as an administrator with a private umask would, and checks that every
# user can still reach what was installed: each folder the install made 0755,
# each program 0755 and every other file 0644.
# The build folder's install_manifest.txt, which the uninstall target reads,
# is put back as it was.
# Arguments: the build folder, the cmake program.
set -uo pipefail
build=$1
cmake=$2

work=$(mktemp -d)
manifest=$build/install_manifest.txt
saved=
if [[ -f $manifest ]]; then
  saved=$work/manifest.saved
  cp -p "$manifest" "$saved"
fi
finish() {
  if [[ -n $saved ]]; then
    mv -f "$saved" "$manifest"
  else
    rm -f "$manifest"
  fi
  rm -rf "$work"
}
trap finish EXIT

# The prefix and every folder in it are new.
prefix=$work/prefix
(umask 077 && "$cmake" --install "$build" --prefix "$prefix") >"$work/install.log" 2>&1 || {
  cat "$work/install.log"
  echo "install_modes: cmake --install failed"
  exit 1
}

wrong=0
entries=0
while read -r mode type path; do
  entries=$((entries + 1))
  case $type/$path in
    d/*) want=755 ;;
    f/bin/*) want=755 ;;
    f/*) want=644 ;;
    *) want="a folder or a file" ;;
  esac
  if [[ $mode != "$want" ]]; then
    echo "${path:-<prefix>}: $type $mode, expected $want"
    wrong=$((wrong + 1))
  fi
done < <(find "$prefix" -printf '%m %y %P\n')

for needed in bin/penwick bin/penwick-content share/applications/penwick.desktop \
  share/icons/hicolor/48x48/apps/penwick.png; do
  [[ -f $prefix/$needed ]] || {
    echo "install_modes: $needed was not installed"
    exit 1
  }
done
echo "$entries entries installed, $wrong with the wrong mode"
((wrong == 0)) || exit 1
echo "install_modes: passed"
