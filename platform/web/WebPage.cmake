# The browser build's page: zarvok.js, zarvok.wasm and zarvok.data (the game's data, the pictures
# and sounds a native build generated, the scenario scripts and the font), with index.html beside
# them. Included from app/ for the zarvok target.
set(ZARVOK_NATIVE_GEN_DATA "" CACHE PATH "gen-data folder of a native build (pictures and sounds)")
if(NOT EXISTS ${ZARVOK_NATIVE_GEN_DATA}/Android/musicasset)
  message(FATAL_ERROR "ZARVOK_NATIVE_GEN_DATA must name a native build's gen-data folder (got '${ZARVOK_NATIVE_GEN_DATA}')")
endif()
if(NOT ZARVOK_WEB_FONT)
  # The face the desktop game chooses: the proportional one of the Japanese fonts (VL PGothic).
  execute_process(COMMAND fc-match -f "%{file}" "VL PGothic:lang=ja" OUTPUT_VARIABLE _font
                  RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0 OR NOT EXISTS "${_font}")
    message(FATAL_ERROR "no Japanese font found with fc-match; install fonts-vlgothic or set ZARVOK_WEB_FONT")
  endif()
  set(ZARVOK_WEB_FONT "${_font}" CACHE FILEPATH "The font file the browser build carries")
endif()

target_link_libraries(zarvok PRIVATE zk_platform_web)
set(_web ${CMAKE_SOURCE_DIR}/platform/web)
target_link_options(zarvok PRIVATE
  -sASYNCIFY -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']"
  # What SDL's audio and timers call in the page (emscripten's own SDL port adds these too).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_web}/library-funcs.json
  "SHELL:--pre-js ${_web}/pre.js"
  "SHELL:--preload-file ${ZARVOK_NATIVE_GEN_DATA}@/gen-data"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/Master@/data/Master"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/Scenes@/data/Scenes"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/Prefabs@/data/Prefabs"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/tests/scenarios@/tests/scenarios"
  "SHELL:--preload-file ${ZARVOK_WEB_FONT}@/fonts/game.ttf")
set_target_properties(zarvok PROPERTIES SUFFIX ".js" LINK_DEPENDS ${_web}/pre.js)
add_custom_command(TARGET zarvok POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${_web}/index.html $<TARGET_FILE_DIR:zarvok>/index.html
  VERBATIM)
