# Makes the .deb from the build folder BUILD in STAGE and runs lintian
# --pedantic on it; any error, warning or hardening tag fails (run by ctest
# as tst_lintian).
foreach(v BUILD STAGE LINTIAN CPACK)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "TenvikCheckLintian: ${v} not set")
  endif()
endforeach()
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CPACK}" --config "${BUILD}/CPackConfig.cmake" -G DEB -B "${STAGE}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB deb "${STAGE}/tenvik_*.deb")
if(NOT rc EQUAL 0 OR NOT deb)
  message(FATAL_ERROR "cpack -G DEB failed (${rc}):\n${out}")
endif()
# Qt's own dialogs (the file dialog) speak Polish only with these translations
# installed: a dependency, not a mere recommendation.
execute_process(COMMAND dpkg-deb --field "${deb}" Depends
                RESULT_VARIABLE rc OUTPUT_VARIABLE depends ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT depends MATCHES "(^|, )qt6-translations-l10n(,|$| |\n)")
  message(FATAL_ERROR "the .deb does not depend on qt6-translations-l10n: ${depends}${err}")
endif()
# lintian leaves a folder of its own in TMPDIR: give it one inside STAGE,
# which goes at the end.
file(MAKE_DIRECTORY "${STAGE}/tmp")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "TMPDIR=${STAGE}/tmp"
                        "${LINTIAN}" --pedantic --display-info --display-experimental
                        --no-tag-display-limit "${deb}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
# Errors and warnings, and any hardening tag whatever its level (bindnow is
# only an info tag).
string(REGEX MATCHALL "(^|\n)([EW]: |[A-Z]: [^\n]*hardening-)[^\n]*" bad "${out}")
if(bad OR NOT rc EQUAL 0)
  message(FATAL_ERROR "lintian --pedantic finds errors or warnings (exit ${rc}):\n${err}")
endif()
file(REMOVE_RECURSE "${STAGE}")
