# The zarvok command line's answers to bad input, and its help: run with the real binary.
#   cmake -DZARVOK=path/to/zarvok -DWORK=scratch/folder -DSCENARIOS=tests/scenarios -P command_line.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# The window runs on SDL's offscreen and dummy drivers; SDL's drivers keep what they load.
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
set(ENV{ASAN_OPTIONS} "detect_leaks=0")

function(expect_contains what text want)
  string(FIND "${text}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: expected \"${want}\" in:\n${text}")
  endif()
endfunction()

# `zarvok run --help` lists the script commands, the app's own among them.
execute_process(COMMAND ${ZARVOK} run --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "run --help: exit status ${rc}\n${err}")
endif()
foreach(want "tap [--force] PATH" "expect notification ID" "expect no-sound ID" "expect share \"TEXT\""
             "expect opened URL" "expect event NAME" "expect banner shown|hidden" "expect quit"
             "wait-for tappable PATH" "play until story ID" "expect db TABLE")
  expect_contains("run --help" "${out}" "${want}")
endforeach()

# A data folder that is not there is named, in both modes, before anything starts.
file(WRITE ${WORK}/empty.zs "launch\n")
foreach(mode run play)
  if(mode STREQUAL "run")
    set(cmd ${ZARVOK} run ${WORK}/empty.zs)
  else()
    set(cmd ${ZARVOK} --quit-after-frames 5)
  endif()
  execute_process(COMMAND ${cmd} --data-dir ${WORK}/nonexistent --save-dir ${WORK}/save-${mode}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "${mode} --data-dir nonexistent: expected exit status 2, got ${rc}\n${err}")
  endif()
  expect_contains("${mode} --data-dir nonexistent" "${err}" "--data-dir ${WORK}/nonexistent: no such folder")
endforeach()

# A data folder without the game says so instead of failing on a missing part of it.
file(MAKE_DIRECTORY ${WORK}/nogame)
execute_process(COMMAND ${ZARVOK} run ${WORK}/empty.zs --data-dir ${WORK}/nogame --save-dir ${WORK}/save-nogame
                RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "--data-dir without the game: expected exit status 2, got ${rc}\n${err}")
endif()
expect_contains("--data-dir without the game" "${err}" "no game data in ${WORK}/nogame")

# A game that fails at start-up shows its error window only as long as --quit-after-frames says.
file(WRITE ${WORK}/broken/Scenes/RootScene.json "{\"nodes\": [{\"name\": \"Canvas\"}]}\n")
execute_process(COMMAND ${ZARVOK} --quit-after-frames 5 --data-dir ${WORK}/broken --save-dir ${WORK}/save-broken
                RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
if(rc EQUAL 0 OR NOT rc MATCHES "^[0-9]+$")
  message(FATAL_ERROR "a start-up failure with --quit-after-frames: expected a failing exit status, got ${rc}\n${err}")
endif()
expect_contains("start-up failure" "${err}" "start-up failed")

# The window's progress lines stay in the log file unless --verbose asks for them.
execute_process(COMMAND ${ZARVOK} --quit-after-frames 30 --mute --save-dir ${WORK}/save-quiet
                RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "window, first launch: exit status ${rc}\n${err}")
endif()
string(FIND "${err}" "info: " at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "window without --verbose printed progress lines:\n${err}")
endif()
file(READ ${WORK}/save-quiet/zarvok.log logged)
expect_contains("the log file" "${logged}" "DBError: Start")
execute_process(COMMAND ${ZARVOK} --quit-after-frames 5 --mute --verbose --save-dir ${WORK}/save-quiet
                RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 120)
expect_contains("window with --verbose" "${err}" "info: DBError: Start")
