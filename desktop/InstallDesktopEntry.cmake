# Run by "cmake --install": writes the desktop entry with the absolute path of
# the program as installed under the prefix given now (which may differ from
# the one the build was configured with) and installs it.
# Set by the caller: PENWICK_DESKTOP_TEMPLATE, PENWICK_DESKTOP_BUILT (where
# the entry is written first), PENWICK_BINDIR and PENWICK_DATADIR (relative to
# the prefix, or absolute).

foreach(_dir BINDIR DATADIR)
  if(IS_ABSOLUTE "${PENWICK_${_dir}}")
    set(_${_dir} "${PENWICK_${_dir}}")
  else()
    set(_${_dir} "${CMAKE_INSTALL_PREFIX}/${PENWICK_${_dir}}")
  endif()
endforeach()

# The path goes in quotes, with the characters the desktop entry format
# reserves inside quotes escaped, and a literal "%" doubled.
set(_exec "${_BINDIR}/penwick")
string(REPLACE [[\]] [[\\\\]] _exec "${_exec}")
string(REPLACE [["]] [[\\"]] _exec "${_exec}")
string(REPLACE [[`]] [[\\`]] _exec "${_exec}")
string(REPLACE [[$]] [[\\$]] _exec "${_exec}")
string(REPLACE [[%]] [[%%]] _exec "${_exec}")
set(PENWICK_EXEC "\"${_exec}\"")

configure_file("${PENWICK_DESKTOP_TEMPLATE}" "${PENWICK_DESKTOP_BUILT}" @ONLY)
file(INSTALL DESTINATION "${_DATADIR}/applications" TYPE FILE FILES "${PENWICK_DESKTOP_BUILT}")
