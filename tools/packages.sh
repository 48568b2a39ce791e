# Debian packages, by purpose; sourced by the other scripts.
BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config git
  nlohmann-json3-dev libsimdjson-dev libicu-dev libmecab-dev mecab mecab-ipadic-utf8 libturbojpeg0-dev
  libglib2.0-dev libatspi2.0-dev libx11-dev libxtst-dev libxi-dev libxfixes-dev libxext-dev libpulse-dev
  nodejs)
TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev clang-16 libclang-rt-16-dev libxres-dev)
DESKTOP_PACKAGES=(xvfb xauth openbox x11-utils x11-xserver-utils xdotool xclip
  dbus-daemon libglib2.0-bin at-spi2-core gir1.2-atspi-2.0 python3-gi gir1.2-gtk-3.0 gir1.2-vte-2.91
  pulseaudio pulseaudio-utils chromium fonts-dejavu-core fonts-ipafont-gothic)
