# Debian packages, by purpose; sourced by the other scripts.
BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config git
  nlohmann-json3-dev libsimdjson-dev libicu-dev libmecab-dev mecab mecab-ipadic-utf8 libturbojpeg0-dev
  libglib2.0-dev libatspi2.0-dev libx11-dev libxcb1-dev libxtst-dev libxi-dev libxfixes-dev libxext-dev libxres-dev libpulse-dev
  libwayland-dev libwayland-bin libxkbcommon-dev nodejs icu-devtools)
# The Japanese manuals are the corpus the readings are checked on.
TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev clang-16 libclang-rt-16-dev
  debian-reference-ja debian-faq-ja)
DESKTOP_PACKAGES=(xvfb xauth openbox x11-utils x11-xserver-utils xdotool xclip
  dbus-daemon libglib2.0-bin at-spi2-core gir1.2-atspi-2.0 python3-gi gir1.2-gtk-3.0 gir1.2-vte-2.91
  pulseaudio pulseaudio-utils chromium fonts-dejavu-core fonts-ipafont-gothic)
# npm packages, by the folder whose package-lock.json pins them: the build
# takes the Node-API headers from js/vitrane's, the tests its Node 18 and the
# TypeScript compiler of js/velimar-native.
BUILD_NPM_FOLDERS=(js/vitrane)
TEST_NPM_FOLDERS=(js/velimar-native)
# The headless Wayland test desktop: sway with Xwayland, wl-clipboard as an
# independent clipboard client.
WAYLAND_PACKAGES=(sway xwayland wl-clipboard x11-xserver-utils)
# Making the .deb and the tarball, and installing the .deb into a clean root.
PACKAGE_PACKAGES=(dpkg-dev debootstrap)
