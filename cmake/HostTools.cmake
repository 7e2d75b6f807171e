# A cross build runs the build's own tools (tools/) on the build machine:
# they are built natively in host-tools/ of the build tree, before anything
# that needs them, and stand in the cross build as imported executables of
# the same names.
include(ExternalProject)
set(RENDA98_HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host-tools)
ExternalProject_Add(renda_host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools
  BINARY_DIR ${RENDA98_HOST_TOOLS_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${RENDA98_HOST_TOOLS_DIR}/font_gen ${RENDA98_HOST_TOOLS_DIR}/sjis_gen)
foreach(tool IN ITEMS font_gen sjis_gen)
  add_executable(${tool} IMPORTED GLOBAL)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${RENDA98_HOST_TOOLS_DIR}/${tool})
  add_dependencies(${tool} renda_host_tools)
endforeach()
