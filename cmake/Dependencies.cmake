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

# ICU, MeCab and libjpeg-turbo are C++ (or hardened) libraries whose symbol
# bindings the dynamic loader resolves at every start: a target with the
# property VELIMAR_STATIC_DEPENDENCIES (the program) takes their static
# archives instead (ICU with only the data it uses), the tests and benchmarks
# the shared ones.
find_library(ICU_I18N_ARCHIVE libicui18n.a REQUIRED)
find_library(ICU_UC_ARCHIVE libicuuc.a REQUIRED)
find_library(ICU_DATA_ARCHIVE libicudata.a REQUIRED)
include(cmake/IcuData.cmake)
find_library(MECAB_ARCHIVE libmecab.a REQUIRED)
find_library(TURBOJPEG_ARCHIVE libturbojpeg.a REQUIRED)
set(static_dependencies "$<BOOL:$<TARGET_PROPERTY:VELIMAR_STATIC_DEPENDENCIES>>")
function(velimar_dependency name shared)
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE
    "$<${static_dependencies}:${ARGN}>" "$<$<NOT:${static_dependencies}>:${shared}>")
endfunction()
velimar_dependency(velimar_icu PkgConfig::ICU ${ICU_I18N_ARCHIVE} ${ICU_UC_ARCHIVE} velimar_icu_data ${CMAKE_DL_LIBS})
target_include_directories(velimar_icu INTERFACE ${ICU_INCLUDE_DIRS})
velimar_dependency(velimar_mecab MeCab::MeCab ${MECAB_ARCHIVE})
target_include_directories(velimar_mecab INTERFACE ${MECAB_INCLUDE_DIR})
velimar_dependency(velimar_turbojpeg PkgConfig::TURBOJPEG ${TURBOJPEG_ARCHIVE})
target_include_directories(velimar_turbojpeg INTERFACE ${TURBOJPEG_INCLUDE_DIRS})

if(VELIMAR_LINUX_DESKTOP)
  # The program's main loop needs GLib alone; the backends (the desktop module) all of these.
  pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0)
  pkg_check_modules(LINUXDESKTOP REQUIRED IMPORTED_TARGET
    atspi-2 glib-2.0 gobject-2.0 x11 xcb xtst xi xfixes xext xres libpulse libpulse-mainloop-glib)
endif()

# The Wayland backend is part of the Linux desktop: the program chooses X11 or
# Wayland at start (libwayland-client, libxkbcommon, wayland-scanner: the
# build group of tools/packages.sh).
if(VELIMAR_LINUX_DESKTOP)
  pkg_check_modules(WAYLAND REQUIRED IMPORTED_TARGET wayland-client xkbcommon)
  find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
endif()

if(VELIMAR_TESTS)
  find_package(GTest REQUIRED)
endif()
if(VELIMAR_BENCH)
  find_package(benchmark REQUIRED)
endif()
