#!/bin/sh
# Builds the Debian package with Debian's own tools: dpkg-buildpackage on a
# copy of the source tree (so that the tree itself stays clean), then lintian
# on the package, which fails on any error or warning not overridden. The
# package lands in dist/renda98_VERSION_ARCH.deb.
#
#   tools/make_deb.sh
set -eu

cd "$(dirname "$0")/.."
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
deb="renda98_${version}_${arch}.deb"
core_deb="libretro-renda98_${version}_${arch}.deb"

work=dist/build
rm -rf "$work"
mkdir -p "$work/renda98-$version"
# The files of the project as they stand now, committed or not, without
# build folders or anything else git ignores.
git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$work/renda98-$version"

(cd "$work/renda98-$version" && dpkg-buildpackage -us -uc -b -j"${JOBS:-$(nproc)}")
lintian --fail-on error,warning --info "$work/renda98_${version}_${arch}.changes"
mv "$work/$deb" "dist/$deb"
mv "$work/$core_deb" "dist/$core_deb"
rm -rf "$work"
echo "make deb: dist/$deb dist/$core_deb"
