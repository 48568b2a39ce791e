# Every dependency is a Debian package; tools/install-deps.sh installs them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(simdjson REQUIRED)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)

find_library(MECAB_LIBRARY mecab REQUIRED)
find_path(MECAB_INCLUDE_DIR mecab.h REQUIRED)
add_library(MeCab::MeCab UNKNOWN IMPORTED)
set_target_properties(MeCab::MeCab PROPERTIES
  IMPORTED_LOCATION "${MECAB_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${MECAB_INCLUDE_DIR}")

if(VELIMAR_LINUX_DESKTOP)
  pkg_check_modules(LINUXDESKTOP REQUIRED IMPORTED_TARGET
    atspi-2 glib-2.0 gobject-2.0 gio-2.0 x11 xtst xi xfixes xext libpulse libpulse-mainloop-glib)
endif()

if(VELIMAR_TESTS)
  find_package(GTest REQUIRED)
endif()
if(VELIMAR_BENCH)
  find_package(benchmark REQUIRED)
endif()
