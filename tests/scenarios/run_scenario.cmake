# Runs one scenario script in a fresh save folder. A script named *_fails.zs must exit 1.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(stem ${SCRIPT} NAME_WE)
execute_process(COMMAND ${ZARVOK} run ${SCRIPT} --save-dir ${WORK}/save
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc)
if(stem MATCHES "_fails$")
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "${stem}: expected exit status 1, got ${rc}")
  endif()
elseif(NOT rc EQUAL 0)
  message(FATAL_ERROR "${stem}: exit status ${rc}")
endif()
