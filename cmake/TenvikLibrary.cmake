# tenvik_add_library(name source...): the static library of one folder under
# src/. Every user includes its headers by folder ("model/Daty.h") from the
# one include root src/.
function(tenvik_add_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../src)
endfunction()
