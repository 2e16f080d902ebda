#!/usr/bin/env bash
# Makes the Debian package of the Release build (cpack -G DEB in the build folder, by default
# build/release, which must be built) and checks it as Debian's tools do: lintian reports no
# error, and the package holds the program, its libraries and the desktop's files.
set -euo pipefail
build=${1:-build/release}
cd "$build"
rm -f kestrad_*.deb
if ! cpack -G DEB >cpack.log 2>&1; then
  cat cpack.log >&2
  exit 1
fi
deb=$(ls kestrad_*.deb)
echo "Package: $build/$deb"
# lintian warns when run as root, as CI does; only errors fail the check.
lintian --fail-on error --suppress-tags maintscript-calls-ldconfig "$deb"

app_id=example.talwick.Kestrad
listing=$(dpkg -c "$deb" | awk '{print $6}')
status=0
for file in ./usr/bin/Kestrad ./usr/lib/kestrad/Kestrad ./usr/lib/kestrad/libViVoru.so \
    ./usr/lib/kestrad/resource/TqResourceENG.so ./usr/lib/kestrad/resource/TqResourceJPN.so \
    ./usr/lib/kestrad/Hatch/01-lines45.vmch \
    ./usr/share/applications/$app_id.desktop ./usr/share/mime/packages/$app_id.xml \
    ./usr/share/metainfo/$app_id.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/$app_id.svg \
    ./usr/share/icons/hicolor/48x48/apps/$app_id.png \
    ./usr/share/icons/hicolor/scalable/mimetypes/application-x-kestrad-drawing.svg \
    ./usr/share/icons/hicolor/48x48/mimetypes/application-x-kestrad-drawing.png \
    ./usr/share/doc/kestrad/copyright; do
  if ! grep -qxF "$file" <<<"$listing"; then
    echo "The package lacks $file" >&2
    status=1
  fi
done
if [ $status -eq 0 ]; then
  echo "The package holds the program and the desktop's files; lintian found no error."
fi
exit $status
