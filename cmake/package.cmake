# The Debian package, made by `cpack -G DEB` in the build folder from what
# `cmake --install` installs: skarmix_VERSION-1_ARCH.deb, installed under
# /usr. Its shared libraries' packages are found by dpkg-shlibdeps (dpkg-dev).
# Included after every install rule: the Python module's, when it is built,
# joins the package and names the interpreter it was built for.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skarmix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Skarmix 88 developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "battle simulator for Redcode warriors of the 1988 dialect")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(SKARMIX_PACKAGE_MAINTAINER "The Skarmix 88 developers <skarmix88@example.org>"
    CACHE STRING "The Debian package's Maintainer field")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SKARMIX_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS bash-completion)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}
Two small programs fight in a shared circular core until one of them has no
process left. skarmix assembles two warriors and fights a battle, on the
console or full-screen with a view of the core and a debugger. skarmix-hill
fights every pair of many warriors and ranks them, with a result store,
shards for many machines and a merge of their results.")

# The Python module is built for one interpreter: the package asks for that
# version of python3 (its major.minor, up to the next minor).
if(DEFINED SKARMIX_PYTHON_INSTALL_DIR)
  foreach(prefix Python3 Python PYTHON)
    if(DEFINED ${prefix}_VERSION_MAJOR AND DEFINED ${prefix}_VERSION_MINOR)
      set(python_major ${${prefix}_VERSION_MAJOR})
      math(EXPR python_next_minor "${${prefix}_VERSION_MINOR} + 1")
      set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3 (>= ${python_major}.${${prefix}_VERSION_MINOR}), \
python3 (<< ${python_major}.${python_next_minor})")
      set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/cmake/debian/prerm)
      break()
    endif()
  endforeach()
endif()

include(CPack)
