#!/bin/sh
# Installs the Debian 12 packages the build and the tests need, only those that are missing,
# and generates the locales the tests run under.
set -eu
packages="cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev libqt6svg6 qt6-charts-dev libqt6opengl6-dev libgl-dev
libgtest-dev libbenchmark-dev libinih-dev zlib1g-dev clang libclang-rt-14-dev xvfb xauth
hyperfine locales wine wine64 g++-mingw-w64-x86-64 libz-mingw-w64-dev googletest
dbus at-spi2-core python3-pyatspi
dpkg-dev fakeroot lintian desktop-file-utils appstream man-db"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi

locales="en_US.UTF-8 de_DE.UTF-8 ko_KR.UTF-8 ja_JP.UTF-8 ru_RU.UTF-8 pl_PL.UTF-8"
generate=""
for l in $locales; do
    short=$(echo "$l" | sed 's/UTF-8/utf8/')
    locale -a 2>/dev/null | grep -qx "$short" || generate="$generate $l"
done
if [ -n "$generate" ]; then
    echo "Generating locales:$generate"
    for l in $generate; do
        $SUDO sed -i "s/^# *\($l UTF-8\)/\1/" /etc/locale.gen
        grep -q "^$l UTF-8" /etc/locale.gen || echo "$l UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    done
    $SUDO locale-gen >/dev/null
fi
