# Installation and packages. The layout, relative to the prefix:
#   bin/velimar-native
#   <libdir>/velimar/libvelimar-pulse.so      the audio module and the clipboard keepers
#   <libdir>/velimar/velimar-clipboard-keeper (X11's, and Wayland's where it is built), found
#   <libdir>/velimar/velimar-wayland-clipboard-keeper   from the program's own location
#   <libdir>/nodejs/libvitrane/               libVitrane as a Node package folder
#   share/doc/velimar/                        README and docs
# The program finds its helpers beside itself (the build folder) or at the
# same relative place under any prefix, so the tarball can be unpacked anywhere.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR} FILES_MATCHING PATTERN "*.md")

set(CPACK_PACKAGE_NAME velimar-native)
set(CPACK_PACKAGE_VENDOR "velimar")
set(CPACK_PACKAGE_CONTACT "velimar developers <velimar@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Native layer of a dictation application: shortcuts, capture and verified insertion of text")
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}_${PROJECT_VERSION}_amd64)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
# The tarball unpacks into one folder that holds the prefix.
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)

set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Depends: what dpkg-shlibdeps finds the program, the module and the addon
# linked against, and nothing else.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the desktop must run for the program to do its work, which no library
# link shows: the accessibility bus, and the dictionary of the readings.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "at-spi2-core, mecab-ipadic-utf8")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pulseaudio | pipewire-pulse")
include(CPack)
