# Merges a translation with the template of today's sources and compiles it,
# failing unless every message is translated and none is fuzzy.
#
#   cmake -DMSGMERGE=.. -DMSGFMT=.. -DPO=ja.po -DPOT=renda98.pot -DMO=ja/renda98.mo -P CheckCatalogue.cmake
get_filename_component(dir "${MO}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
set(merged "${dir}/merged.po")
execute_process(COMMAND "${MSGMERGE}" --quiet --output-file=${merged} "${PO}" "${POT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "msgmerge could not merge ${PO} with the sources' messages")
endif()
execute_process(COMMAND "${MSGFMT}" --check --statistics --output-file=${MO} "${merged}"
  RESULT_VARIABLE status ERROR_VARIABLE statistics)
string(STRIP "${statistics}" statistics)
message(STATUS "${PO}: ${statistics}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "msgfmt --check rejects ${PO}")
endif()
if(statistics MATCHES "untranslated|fuzzy")
  file(REMOVE "${MO}")
  message(FATAL_ERROR "${PO} is not complete (${statistics}): run `cmake --build BUILD --target update-po` "
                      "and translate every message")
endif()
