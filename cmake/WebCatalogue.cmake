# The page's Japanese catalogue: the messages of every source the page's
# program is built from (its target and each library it links, whatever
# links them), as they call tr() and trn() or mark them (N_), ja.po merged
# onto them. The option table's --help texts, which the page never prints,
# are marked apart (H_) and left out.

# The C++ sources of `target` and of every library in its link closure, in
# the source tree, into `out`; but those of a library whose messages the
# page never shows (its property RENDA98_PAGE_SHOWS_NONE set).
function(renda_link_sources target out)
  set(seen ${target})
  set(todo ${target})
  set(sources)
  while(todo)
    list(POP_FRONT todo current)
    get_target_property(type ${current} TYPE)
    get_target_property(unseen ${current} RENDA98_PAGE_SHOWS_NONE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT unseen)
      get_target_property(dir ${current} SOURCE_DIR)
      get_target_property(own ${current} SOURCES)
      foreach(source ${own})
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} OUTPUT_VARIABLE path)
        cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${path} NORMALIZE in_tree)
        # What the build writes (the glyph tables and the like) says nothing
        # to the player, and is not there yet when the catalogue is made.
        cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${path} NORMALIZE built)
        if(in_tree AND NOT built AND path MATCHES "\\.cpp$")
          list(APPEND sources ${path})
        endif()
      endforeach()
    endif()
    set(links)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(more ${current} ${property})
      if(more)
        list(APPEND links ${more})
      endif()
    endforeach()
    foreach(link ${links})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(TARGET ${link} AND NOT link IN_LIST seen)
        get_target_property(imported ${link} IMPORTED)
        if(NOT imported)
          list(APPEND seen ${link})
          list(APPEND todo ${link})
        endif()
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES sources)
  list(SORT sources)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The catalogue `mo` for the page's program `target`, made by the target
# `name`.
function(renda_web_catalogue target mo name)
  find_program(XGETTEXT xgettext REQUIRED)
  find_program(MSGMERGE msgmerge REQUIRED)
  find_program(MSGATTRIB msgattrib REQUIRED)
  find_program(MSGFMT msgfmt REQUIRED)
  renda_link_sources(${target} sources)
  cmake_path(GET mo PARENT_PATH dir)
  set(pot ${dir}/web.pot)
  set(po ${dir}/web.po)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${XGETTEXT} --language=C++ --from-code=UTF-8 -k --keyword=tr --keyword=trn:1,2 --keyword=N_ --no-location
      --sort-output --output=${pot} ${sources}
    COMMAND ${MSGMERGE} --quiet --no-fuzzy-matching --output-file=${po}.merged ${PROJECT_SOURCE_DIR}/po/ja.po ${pot}
    COMMAND ${MSGATTRIB} --no-obsolete --no-fuzzy --output-file=${po} ${po}.merged
    COMMAND ${MSGFMT} --output-file=${mo} ${po}
    DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/po/ja.po ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "Taking the page's messages out of the Japanese catalogue")
  add_custom_target(${name} DEPENDS ${mo})
endfunction()
