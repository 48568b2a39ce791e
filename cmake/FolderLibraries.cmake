# folder_library(TARGET FOLDER LINKS...): the static library of one source
# folder (its .cpp files), with src/ on its include path and LINKS public.
# The layers build one library per folder this way, so that a part's tests
# link only what they exercise.
function(folder_library target folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARGN})
endfunction()
