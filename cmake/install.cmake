# What `cmake --install` puts under the prefix: the two programs, the sample
# warriors and the benchmark hill, the README and the licence, the man pages
# (gzipped, as Debian keeps them; man reads them so anywhere) and the bash
# completion. Tests, benchmarks and fuzz targets have no install rule.
include(GNUInstallDirs)

set(SKARMIX_DATA_DIR ${CMAKE_INSTALL_DATADIR}/skarmix)
set(SKARMIX_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/skarmix)
set(SKARMIX_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

install(TARGETS skarmix skarmix-hill RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY warriors/ DESTINATION ${SKARMIX_DATA_DIR}/warriors FILES_MATCHING PATTERN "*.red")
install(FILES README.md DESTINATION ${SKARMIX_DOC_DIR})
# Debian looks for the licence under this name; it serves any prefix as well.
install(FILES LICENSE DESTINATION ${SKARMIX_DOC_DIR} RENAME copyright)
install(FILES completion/skarmix completion/skarmix-hill DESTINATION ${SKARMIX_COMPLETION_DIR})

# -n leaves out the time and name, so a page compresses to the same bytes
# on every build.
set(SKARMIX_MAN_PAGES skarmix.1 skarmix-hill.1)
set(SKARMIX_GZIPPED_PAGES)
foreach(page ${SKARMIX_MAN_PAGES})
  set(gzipped ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${gzipped}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                     COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/man/${page} > ${gzipped}
                     DEPENDS ${CMAKE_SOURCE_DIR}/man/${page} VERBATIM)
  list(APPEND SKARMIX_GZIPPED_PAGES ${gzipped})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${SKARMIX_GZIPPED_PAGES})
install(FILES ${SKARMIX_GZIPPED_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
