# Each library shows its users only the headers it means them to see: a
# folder of links under the build tree, put on the users' include path. A
# source that includes a header its library does not depend on fails to
# build instead of linking by luck.
#
#   renda_include_view(<target> <INTERFACE|PUBLIC> <folder> [HEADERS h...])
#
# links src/<folder>/<h> (every header of the folder when none are named) as
# <view>/<folder>/<h> and adds <view> to <target>'s include path.
function(renda_include_view target scope folder)
  cmake_parse_arguments(VIEW "" "" "HEADERS" ${ARGN})
  set(view ${CMAKE_BINARY_DIR}/include/${target})
  if(NOT VIEW_HEADERS)
    file(GLOB VIEW_HEADERS RELATIVE ${PROJECT_SOURCE_DIR}/src/${folder} CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/src/${folder}/*.hpp)
  endif()
  file(REMOVE_RECURSE ${view})
  file(MAKE_DIRECTORY ${view}/${folder})
  foreach(header IN LISTS VIEW_HEADERS)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder}/${header} ${view}/${folder}/${header} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${view})
endfunction()
