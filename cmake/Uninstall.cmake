# Removes every file an install listed in MANIFEST, then the game's own data
# folder DATA_DIR if that is left empty; both under DESTDIR, as the install
# put them.
#
#   cmake -DMANIFEST=install_manifest.txt -DDATA_DIR=PREFIX/share/renda98 -P Uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "nothing to uninstall: ${MANIFEST} is missing (run make install first)")
endif()
file(STRINGS "${MANIFEST}" files)
foreach(listed IN LISTS files)
  set(file "$ENV{DESTDIR}${listed}")
  if(IS_SYMLINK "${file}" OR EXISTS "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  endif()
endforeach()
foreach(dir "$ENV{DESTDIR}${DATA_DIR}/demos" "$ENV{DESTDIR}${DATA_DIR}")
  file(GLOB left "${dir}/*")
  if(IS_DIRECTORY "${dir}" AND NOT left)
    file(REMOVE_RECURSE "${dir}")
  endif()
endforeach()
