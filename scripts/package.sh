#!/usr/bin/env bash
# Builds the Debian package strolla2_<version>_<arch>.deb from this tree into
# out/package/ and checks it with lintian. The build runs on a copy of the
# tree (no build directories), so the tree itself stays as it was.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --package

version=$(sed -n 's/^project(Strolla2 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
packaged=$(dpkg-parsechangelog -l debian/changelog -S Version)
if [[ "$version" != "$packaged" ]]; then
  echo "package.sh: CMakeLists.txt says version $version, debian/changelog $packaged: add a changelog entry" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree="$work/strolla2-$version"
mkdir "$tree"
tar -c --exclude='./build*' --exclude=./out --exclude=./.git --exclude=./obj-* . | tar -x -C "$tree"
(cd "$tree" && DEB_BUILD_OPTIONS="parallel=${JOBS:-4} ${DEB_BUILD_OPTIONS:-}" \
   dpkg-buildpackage -b -us -uc >"$work/build.log" 2>&1) || {
  tail -n 40 "$work/build.log" >&2
  echo "package.sh: dpkg-buildpackage failed (the lines above are the end of its log)" >&2
  exit 1
}

arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb="strolla2_${version}_${arch}.deb"
mkdir -p out/package
rm -f out/package/strolla2_*.deb
cp "$work/$deb" out/package/
echo "out/package/$deb"
# Errors fail the build; warnings are printed (the README says why each remains).
lintian --fail-on error "out/package/$deb"
