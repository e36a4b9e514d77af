# Installs the build folder BUILD into a staging folder STAGE and checks what
# a desktop needs is there (run by ctest as tst_install).
foreach(v BUILD STAGE)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "TenvikCheckInstall: ${v} not set")
  endif()
endforeach()
string(REPLACE "|" ";" DATA_FILES "${DATA_FILES}")
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${STAGE}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f bin/tenvik bin/tenvik-cli
          share/applications/tenvik.desktop
          share/mime/packages/tenvik.xml
          share/icons/hicolor/scalable/apps/tenvik.svg
          share/icons/hicolor/48x48/apps/tenvik.png
          share/icons/hicolor/256x256/apps/tenvik.png
          share/icons/hicolor/48x48/mimetypes/application-x-tenvik.png
          share/doc/tenvik/copyright
          ${DATA_FILES})
  if(NOT EXISTS "${STAGE}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
foreach(f share/man/man1/tenvik.1 share/man/man1/tenvik-cli.1 share/doc/tenvik/changelog)
  if(NOT EXISTS "${STAGE}/${f}.gz" AND NOT EXISTS "${STAGE}/${f}")
    message(FATAL_ERROR "not installed: ${f}[.gz]")
  endif()
endforeach()
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND "${VALIDATE}" "${STAGE}/share/applications/tenvik.desktop"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR out)
    message(FATAL_ERROR "desktop-file-validate: ${out}")
  endif()
endif()
# The file type resolves for *.tvk in a MIME database built from the package.
find_program(UPDATE_MIME update-mime-database)
if(UPDATE_MIME)
  # (a folder outside XDG_DATA_DIRS would draw a note on stderr)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "XDG_DATA_DIRS=${STAGE}/share"
                          "${UPDATE_MIME}" "${STAGE}/share/mime" RESULT_VARIABLE rc)
  file(READ "${STAGE}/share/mime/globs2" globs)
  if(NOT rc EQUAL 0 OR NOT globs MATCHES "application/x-tenvik:\\*\\.tvk")
    message(FATAL_ERROR "*.tvk is not application/x-tenvik in the MIME database")
  endif()
endif()
file(REMOVE_RECURSE "${STAGE}")
