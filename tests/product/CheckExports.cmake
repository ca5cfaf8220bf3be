# cmake -DNM=<nm> -DPLUGIN=<shared object> -P CheckExports.cmake
# A plug-in exports exactly its two entry points; everything else stays hidden, so two plug-ins
# (or a plug-in and its host) that carry the same classes never bind to each other's copies.
execute_process(COMMAND "${NM}" -D --defined-only "${PLUGIN}" OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "nm failed on ${PLUGIN}")
endif()
string(REGEX MATCHALL "[^ \n]+\n" lines "${listing}")
set(names "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" name)
  list(APPEND names "${name}")
endforeach()
list(SORT names)
# The effect build also exports the standalone host's component entry and its open failure.
if(NOT names STREQUAL "VSTPluginMain;main" AND NOT names STREQUAL "J7ComponentEntry;J7ComponentOpenFailure;VSTPluginMain;main")
  message(FATAL_ERROR "${PLUGIN} exports: ${names}")
endif()
