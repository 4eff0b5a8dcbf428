# Run by "cmake --install" before anything is installed: makes each folder
# the installation goes into that does not exist yet, with
# CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS, and sets that mode explicitly,
# because CMake makes the folders it needs with the installer's umask applied
# (a umask of 077 would leave bin and share 0700, and the programs, the
# desktop entry and the icons out of every other user's reach). Folders that
# exist already keep their modes.
# Set by the caller: PENWICK_INSTALL_FOLDERS (relative to the prefix, or
# absolute).

foreach(_folder IN LISTS PENWICK_INSTALL_FOLDERS)
  if(NOT IS_ABSOLUTE "${_folder}")
    set(_folder "${CMAKE_INSTALL_PREFIX}/${_folder}")
  endif()
  cmake_path(NORMAL_PATH _folder)
  set(_folder "$ENV{DESTDIR}${_folder}")
  # The missing folders, outermost first.
  set(_missing)
  while(NOT EXISTS "${_folder}" AND NOT IS_SYMLINK "${_folder}")
    list(PREPEND _missing "${_folder}")
    cmake_path(GET _folder PARENT_PATH _folder)
  endwhile()
  foreach(_new IN LISTS _missing)
    file(MAKE_DIRECTORY "${_new}")
    file(CHMOD "${_new}" PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
  endforeach()
endforeach()
