# ICU's data, reduced to the items in cmake/icu-data-items.txt: taken out of
# Debian's libicudata.a with icupkg (icu-devtools) at build time and linked in
# under the symbol ICU looks for, in place of the whole 31 MB archive.
#
#   velimar_icu_data          static library, for the program
#   velimar_icu_data_shared   libicudata.so.<major> with the same items, for
#                             running the tests against them (tests/CMakeLists.txt)
find_program(ICUPKG icupkg PATHS /usr/sbin /usr/bin REQUIRED)
string(REGEX MATCH "^[0-9]+" icu_major "${ICU_icu-uc_VERSION}${ICU_VERSION}")
set(icu_name icudt${icu_major}l)
set(icu_data_dir ${PROJECT_BINARY_DIR}/icu-data)
set(icu_items ${PROJECT_SOURCE_DIR}/cmake/icu-data-items.txt)

add_custom_command(OUTPUT ${icu_data_dir}/${icu_name}.dat
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${icu_data_dir}/whole ${icu_data_dir}/items
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icu_data_dir}/whole ${icu_data_dir}/items
  COMMAND ${CMAKE_COMMAND} -E chdir ${icu_data_dir}/whole ${CMAKE_AR} x ${ICU_DATA_ARCHIVE}
  COMMAND ${CMAKE_OBJCOPY} -O binary -j .rodata ${icu_data_dir}/whole/${icu_name}_dat.o
    ${icu_data_dir}/whole/${icu_name}.dat
  COMMAND ${ICUPKG} -x ${icu_items} -d ${icu_data_dir}/items ${icu_data_dir}/whole/${icu_name}.dat
  # The break rules' root bundle names every kind of break; only characters are used.
  COMMAND ${ICUPKG} -tl --ignore-deps -s ${icu_data_dir}/items -a ${icu_items} new ${icu_data_dir}/${icu_name}.dat
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${icu_data_dir}/whole ${icu_data_dir}/items
  DEPENDS ${ICU_DATA_ARCHIVE} ${icu_items}
  COMMENT "ICU data: the items the program uses"
  VERBATIM)
add_custom_target(velimar_icu_data_file DEPENDS ${icu_data_dir}/${icu_name}.dat)

set(VELIMAR_ICU_DATA_FILE ${icu_data_dir}/${icu_name}.dat)
set(VELIMAR_ICU_DATA_SYMBOL icudt${icu_major}_dat)
configure_file(${PROJECT_SOURCE_DIR}/cmake/IcuData.S.in ${icu_data_dir}/IcuData.S @ONLY)
set_source_files_properties(${icu_data_dir}/IcuData.S PROPERTIES OBJECT_DEPENDS ${icu_data_dir}/${icu_name}.dat)

add_library(velimar_icu_data STATIC ${icu_data_dir}/IcuData.S)
add_dependencies(velimar_icu_data velimar_icu_data_file)

add_library(velimar_icu_data_shared SHARED ${icu_data_dir}/IcuData.S)
add_dependencies(velimar_icu_data_shared velimar_icu_data_file)
set_target_properties(velimar_icu_data_shared PROPERTIES OUTPUT_NAME icudata SOVERSION ${icu_major} LINKER_LANGUAGE C
  LIBRARY_OUTPUT_DIRECTORY ${icu_data_dir}/lib)
