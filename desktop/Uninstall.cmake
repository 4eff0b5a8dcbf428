# Run by the "uninstall" target: removes every file the last "cmake --install"
# of this build folder installed, as listed in its install_manifest.txt.
# Folders are left, since they may hold what others installed.
# Set by the caller: PENWICK_MANIFEST.

if(NOT EXISTS "${PENWICK_MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${PENWICK_MANIFEST} does not exist.")
endif()
file(STRINGS "${PENWICK_MANIFEST}" _files)
foreach(_file IN LISTS _files)
  if(EXISTS "$ENV{DESTDIR}${_file}" OR IS_SYMLINK "$ENV{DESTDIR}${_file}")
    message(STATUS "Removing: $ENV{DESTDIR}${_file}")
    file(REMOVE "$ENV{DESTDIR}${_file}")
    if(EXISTS "$ENV{DESTDIR}${_file}")
      message(FATAL_ERROR "Cannot remove $ENV{DESTDIR}${_file}")
    endif()
  else()
    message(STATUS "Not there: $ENV{DESTDIR}${_file}")
  endif()
endforeach()
