# Fails when a program loads a library it must not (directly or through
# another one): tenvik-cli runs without widgets, tenvik without QtSql.
#   cmake -DPROGRAM=path -DFORBIDDEN=Qt6Widgets,Qt6Sql -P BibliotekiProgramu.cmake
string(REPLACE "," ";" FORBIDDEN "${FORBIDDEN}")
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ldd ${PROGRAM} failed (${rc})")
endif()
foreach(lib ${FORBIDDEN})
  if(out MATCHES "lib${lib}\\.so")
    message(FATAL_ERROR "${PROGRAM} loads lib${lib}:\n${out}")
  endif()
endforeach()
