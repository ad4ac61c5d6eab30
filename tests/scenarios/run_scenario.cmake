# Runs one scenario script in a fresh save folder. A script named *_fails.zs must exit 1 and name
# the failing line of the script.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(stem ${SCRIPT} NAME_WE)
execute_process(COMMAND ${ZARVOK} run ${SCRIPT} --save-dir ${WORK}/save
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(stem MATCHES "_fails$")
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "${stem}: expected exit status 1, got ${rc}")
  endif()
  if(NOT err MATCHES "${stem}.zs:[0-9]+: ")
    message(FATAL_ERROR "${stem}: the failure does not name the script's line: ${err}")
  endif()
  message(STATUS "${err}")
elseif(NOT rc EQUAL 0)
  message(FATAL_ERROR "${stem}: exit status ${rc}\n${err}")
endif()
