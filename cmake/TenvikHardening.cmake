# The hardening flags Debian builds its packages with (fortified string and
# memory functions, stack protector, format checks, read-only relocations
# bound at start), for the build types a package is made from: Release and
# RelWithDebInfo. Taken from dpkg-buildflags when it exists, so the package
# follows the distribution's current choice; otherwise the same flags by hand.
# The optimisation, debug and path-mapping flags of dpkg-buildflags are left
# to the build type.
option(TENVIK_HARDENING "Release and RelWithDebInfo builds with Debian's hardening flags" ON)

if(TENVIK_HARDENING AND NOT TENVIK_SANITIZE)
  find_program(TENVIK_DPKG_BUILDFLAGS dpkg-buildflags)
  mark_as_advanced(TENVIK_DPKG_BUILDFLAGS)
  set(compile_flags)
  set(link_flags)
  if(TENVIK_DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${TENVIK_DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
        RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        continue()
      endif()
      separate_arguments(flags UNIX_COMMAND "${flags}")
      foreach(f ${flags})
        if(f MATCHES "^-(g.*|O.*|f(file|debug|macro)-prefix-map=.*)$")
          continue()
        endif()
        if(kind STREQUAL "LDFLAGS")
          list(APPEND link_flags "${f}")
        else()
          list(APPEND compile_flags "${f}")
        endif()
      endforeach()
    endforeach()
  else()
    set(compile_flags -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat
                      -Werror=format-security)
    set(link_flags -Wl,-z,relro -Wl,-z,now)
  endif()
  list(REMOVE_DUPLICATES compile_flags)
  message(STATUS "Hardening (Release, RelWithDebInfo): ${compile_flags} ${link_flags}")
  set(packaged "$<CONFIG:Release,RelWithDebInfo>")
  foreach(f ${compile_flags})
    add_compile_options("$<${packaged}:${f}>")
  endforeach()
  foreach(f ${link_flags})
    add_link_options("$<${packaged}:${f}>")
  endforeach()
endif()
