# Sourced by run.sh and test.sh: installs the Debian packages the build needs
# when any is missing, and does nothing (in well under a second) when all are there.

KESTRAD_PACKAGES=(
  cmake ninja-build ccache mold pkg-config g++
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools qt6-image-formats-plugins qt6-svg-dev qt6-translations-l10n
  libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev libtbb-dev
  libgsf-1-dev libgsf-bin libdxflib-dev libpoppler-qt6-dev python3-ezdxf libboost-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk fonts-ipafont xvfb xauth
  # The desktop's files: their validators, the caches the self-registration refreshes, the tools
  # the tests ask the desktop with; and the Debian package (CPack's dpkg-shlibdeps, lintian).
  desktop-file-utils shared-mime-info libxml2-utils appstream xdg-utils libglib2.0-bin
  dpkg-dev file lintian
)

kestrad_ensure_packages() {
  local missing=()
  local package
  for package in "${KESTRAD_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  local install_line="apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Kestrad needs these Debian packages: ${missing[*]}" >&2
    echo "Install them as root with:" >&2
    echo "  apt-get update && DEBIAN_FRONTEND=noninteractive $install_line" >&2
    return 1
  fi
  echo "Installing missing packages: ${missing[*]}"
  apt-get update && DEBIAN_FRONTEND=noninteractive $install_line
}
