# Install rules, desktop integration and the Debian package.
#
# Data files that the programs look up "next to the program file" (found by
# PlikObokProgramu(): the program's folder, then ../share/tenvik/) are declared
# once with
#
#   tenvik_data_files(FILES a.fr3 b.why ... [DESTINATION subfolder])
#
# from any CMakeLists.txt. The build copies them next to tenvik and tenvik-cli,
# and `cmake --install` / the .deb put them in share/tenvik/[subfolder].
include(GNUInstallDirs)

set(TENVIK_DATA_DIR "${CMAKE_INSTALL_DATADIR}/tenvik")

function(tenvik_data_files)
  cmake_parse_arguments(D "" "DESTINATION" "FILES" ${ARGN})
  foreach(f ${D_FILES})
    get_filename_component(abs "${f}" ABSOLUTE)
    get_filename_component(name "${f}" NAME)
    if(D_DESTINATION)
      set(rel "${D_DESTINATION}/${name}")
    else()
      set(rel "${name}")
    endif()
    set_property(GLOBAL APPEND PROPERTY TENVIK_DATA_FILE_SOURCES "${abs}")
    set_property(GLOBAL APPEND PROPERTY TENVIK_DATA_FILE_NAMES "${rel}")
    install(FILES "${abs}" DESTINATION "${TENVIK_DATA_DIR}/${D_DESTINATION}")
  endforeach()
endfunction()

# Called once, after every subfolder is read (deferred to the end of the
# top-level CMakeLists.txt).
function(tenvik_finish_install)
  set(programs)
  foreach(t tenvik tenvik-cli)
    if(TARGET ${t})
      list(APPEND programs ${t})
    endif()
  endforeach()

  # Data files next to each program in the build tree.
  get_property(sources GLOBAL PROPERTY TENVIK_DATA_FILE_SOURCES)
  get_property(names GLOBAL PROPERTY TENVIK_DATA_FILE_NAMES)
  if(sources AND programs)
    set(commands)
    list(LENGTH sources n)
    math(EXPR last "${n} - 1")
    foreach(i RANGE ${last})
      list(GET sources ${i} src)
      list(GET names ${i} rel)
      foreach(p ${programs})
        list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different "${src}"
             "$<TARGET_FILE_DIR:${p}>/${rel}")
      endforeach()
    endforeach()
    add_custom_target(tenvik_data_files ALL ${commands} DEPENDS ${sources} VERBATIM
                      COMMENT "Data files next to the programs")
    foreach(p ${programs})
      add_dependencies(${p} tenvik_data_files)
    endforeach()
  endif()

  if(programs)
    install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # A stripped install (cpack, cmake --install --strip) also drops the
    # compiler's notes, as Debian's own packages do.
    if(CMAKE_STRIP)
      foreach(p ${programs})
        install(CODE "
          if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                                    --remove-section=.note
                                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${p}>\")
          endif()")
      endforeach()
    endif()
  endif()

  set(dist "${CMAKE_SOURCE_DIR}/dist/linux")
  install(FILES "${dist}/tenvik.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  install(FILES "${dist}/tenvik-mime.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages"
          RENAME tenvik.xml)
  # The manual pages, with the version filled in, compressed as Debian keeps
  # them (gzip -n: no name or time stamp, so the package is the same for the
  # same sources); the licence and the changelog in share/doc/tenvik.
  set(TENVIK_VERSION_TEXT
      "${Tenvik_VERSION_MAJOR}.${Tenvik_VERSION_MINOR}.${Tenvik_VERSION_PATCH}.${TENVIK_BUILD_NUMBER}")
  set(docdir "${CMAKE_INSTALL_DATADIR}/doc/tenvik")
  find_program(GZIP gzip)
  set(gzipped)
  foreach(page tenvik.1 tenvik-cli.1 changelog)
    configure_file("${dist}/${page}" "${CMAKE_BINARY_DIR}/doc/${page}" @ONLY)
    if(page STREQUAL "changelog")
      set(dest "${docdir}")
    else()
      set(dest "${CMAKE_INSTALL_MANDIR}/man1")
    endif()
    if(GZIP)
      set(gz "${CMAKE_BINARY_DIR}/doc/${page}.gz")
      add_custom_command(OUTPUT "${gz}"
                         COMMAND sh -c "\"${GZIP}\" -9n -c \"${CMAKE_BINARY_DIR}/doc/${page}\" > \"${gz}\""
                         DEPENDS "${CMAKE_BINARY_DIR}/doc/${page}" VERBATIM)
      list(APPEND gzipped "${gz}")
      install(FILES "${gz}" DESTINATION "${dest}")
    else()
      install(FILES "${CMAKE_BINARY_DIR}/doc/${page}" DESTINATION "${dest}")
    endif()
  endforeach()
  if(GZIP)
    add_custom_target(tenvik_man ALL DEPENDS ${gzipped})
  endif()
  install(FILES "${dist}/copyright" DESTINATION "${docdir}")

  # Icons: the program's own SVG, and PNGs rendered from it at build time.
  set(svg "${CMAKE_SOURCE_DIR}/src/app/resources/ikona.svg")
  set(icons "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
  install(FILES "${svg}" DESTINATION "${icons}/scalable/apps" RENAME tenvik.svg)
  install(FILES "${svg}" DESTINATION "${icons}/scalable/mimetypes" RENAME application-x-tenvik.svg)
  set(sizes 16 24 32 48 64 128 256)
  set(pngdir "${CMAKE_BINARY_DIR}/icons")
  set(pngs)
  foreach(s ${sizes})
    list(APPEND pngs "${pngdir}/tenvik-${s}.png")
  endforeach()
  add_custom_command(OUTPUT ${pngs}
                     COMMAND ${CMAKE_COMMAND} -E make_directory "${pngdir}"
                     COMMAND tenvik-ikona-png "${svg}" "${pngdir}" ${sizes}
                     DEPENDS tenvik-ikona-png "${svg}" VERBATIM)
  add_custom_target(tenvik_icons ALL DEPENDS ${pngs})
  foreach(s ${sizes})
    install(FILES "${pngdir}/tenvik-${s}.png" DESTINATION "${icons}/${s}x${s}/apps"
            RENAME tenvik.png)
    install(FILES "${pngdir}/tenvik-${s}.png" DESTINATION "${icons}/${s}x${s}/mimetypes"
            RENAME application-x-tenvik.png)
  endforeach()

  # The desktop reads the menu entry, the file type and the icons through
  # caches. The .deb refreshes them through dpkg's triggers; `cmake --install`
  # to the system's prefix refreshes them itself, to another prefix it names
  # the commands.
  install(CODE [=[
    set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    if(root MATCHES "^/usr(/local)?/?$")
      foreach(step "update-mime-database;${root}/share/mime"
                   "update-desktop-database;-q;${root}/share/applications"
                   "gtk-update-icon-cache;-q;-t;-f;${root}/share/icons/hicolor")
        list(POP_FRONT step tool)
        find_program(tenvik_cache_tool ${tool} NO_CACHE)
        if(tenvik_cache_tool)
          list(JOIN step " " shown)
          message(STATUS "Updating: ${tool} ${shown}")
          execute_process(COMMAND ${tenvik_cache_tool} ${step})
        endif()
        unset(tenvik_cache_tool)
      endforeach()
    elseif(NOT root MATCHES "/_CPack_Packages/")
      message(STATUS "The menu entry, the file type and the icon show after:\n"
              "  update-mime-database ${root}/share/mime\n"
              "  update-desktop-database ${root}/share/applications\n"
              "  gtk-update-icon-cache -t ${root}/share/icons/hicolor")
    endif()
  ]=])

  if(TENVIK_BUILD_TESTS)
    set(data_rel)
    foreach(rel ${names})
      list(APPEND data_rel "${TENVIK_DATA_DIR}/${rel}")
    endforeach()
    string(REPLACE ";" "|" data_arg "${data_rel}")
    add_test(NAME tst_install
             COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR}
                     -DSTAGE=${CMAKE_BINARY_DIR}/tst_install_stage "-DDATA_FILES=${data_arg}"
                     -P ${CMAKE_SOURCE_DIR}/cmake/TenvikCheckInstall.cmake)
    # lintian on the .deb made from this build: the build types that carry the
    # hardening flags only.
    find_program(TENVIK_LINTIAN lintian)
    mark_as_advanced(TENVIK_LINTIAN)
    if(TENVIK_LINTIAN AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$"
       AND TENVIK_HARDENING AND NOT TENVIK_SANITIZE)
      add_test(NAME tst_lintian
               COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR}
                       -DSTAGE=${CMAKE_BINARY_DIR}/tst_lintian_stage -DLINTIAN=${TENVIK_LINTIAN}
                       -DCPACK=${CMAKE_CPACK_COMMAND}
                       -P ${CMAKE_SOURCE_DIR}/cmake/TenvikCheckLintian.cmake)
      set_tests_properties(tst_lintian PROPERTIES TIMEOUT 600 LABELS package)
    endif()
  endif()

  # cpack -G DEB: tenvik_<version>_<arch>.deb, dependencies from the binaries.
  set(CPACK_PACKAGE_NAME tenvik)
  set(CPACK_PACKAGE_VENDOR "Kelvaro")
  set(CPACK_PACKAGE_VERSION "${TENVIK_VERSION_TEXT}")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Kalkulator stażu pracy (Tenvik)")
  set(CPACK_PACKAGE_DESCRIPTION
      "Tenvik oblicza staż pracy z okresów zatrudnienia i okresów w nich zawartych\n(urlop bezpłatny, służba wojskowa, warunki szkodliwe) i zapisuje rekordy\nw plikach .tvk. Pakiet zawiera program okienkowy tenvik i tenvik-cli.")
  set(CPACK_PACKAGE_CONTACT "Kelvaro <pomoc@kelvaro.pl>")
  set(CPACK_PACKAGE_HOMEPAGE_URL "https://wiki.kelvaro.pl/index.php?title=Tenvik")
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Loaded at run time, so shlibdeps cannot see them: the X11 platform
  # plugin and the Polish texts of Qt's own dialogs (without them the file
  # dialog speaks English), needed; xdg-email for Ctrl+F12 and the Firebird
  # client for creating a Firebird database file, recommended.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, libfbclient2")
  set(CPACK_STRIP_FILES ON)
  include(CPack)
endfunction()

cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL tenvik_finish_install)
