# The browser build's page: zarvok.js, zarvok.wasm and zarvok.data (the game's data, the pictures
# and sounds a native build generated, the scenario and measurement scripts and the font), with
# index.html beside them. Included from app/ for the zarvok target.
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

# The download's data: the pictures as palette PNGs, the sounds at a lower bitrate and the font cut to
# the characters of the game's texts (platform/web/web_data.py; its tools come with web-deps.sh).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_text_roots data app engine shell platform driver cli ${ZARVOK_GAME_LIBS})
list(TRANSFORM _text_roots REPLACE "^zk_" "")
list(TRANSFORM _text_roots PREPEND ${CMAKE_SOURCE_DIR}/)
set(_text_globs)
foreach(_root ${_text_roots})
  foreach(_ext csv json txt md zs cpp h)
    list(APPEND _text_globs ${_root}/*.${_ext})
  endforeach()
endforeach()
file(GLOB_RECURSE _texts CONFIGURE_DEPENDS ${_text_globs})
set(_web_data ${CMAKE_BINARY_DIR}/web-data)
add_custom_command(
  OUTPUT ${_web_data}/.stamp
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/platform/web/web_data.py
          --gen-data ${ZARVOK_NATIVE_GEN_DATA} --font ${ZARVOK_WEB_FONT} --out ${_web_data}
          --texts ${_text_roots}
  COMMAND ${CMAKE_COMMAND} -E touch ${_web_data}/.stamp
  DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/web_data.py ${ZARVOK_WEB_FONT} ${_texts}
          ${ZARVOK_NATIVE_GEN_DATA}/.zk_assets.stamp
  COMMENT "Web data: palette pictures, lower-bitrate sounds, the font cut to the game's texts"
  VERBATIM)
add_custom_target(zk_web_data DEPENDS ${_web_data}/.stamp)
add_dependencies(zarvok zk_web_data)

target_link_libraries(zarvok PRIVATE zk_platform_web)
set(_web ${CMAKE_SOURCE_DIR}/platform/web)
target_link_options(zarvok PRIVATE
  -sASYNCIFY -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain','stringToUTF8','UTF8ToString']"
  # What SDL's audio and timers call in the page (emscripten's own SDL port adds these too).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_web}/library-funcs.json
  "SHELL:--pre-js ${_web}/pre.js"
  "SHELL:--preload-file ${_web_data}/gen-data@/gen-data"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/Master@/data/Master"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/Scenes@/data/Scenes"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/Prefabs@/data/Prefabs"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/tests/scenarios@/tests/scenarios"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/bench/scripts@/bench/scripts"
  "SHELL:--preload-file ${_web_data}/game.ttf@/fonts/game.ttf")
set_target_properties(zarvok PROPERTIES SUFFIX ".js" LINK_DEPENDS "${_web}/pre.js;${_web_data}/.stamp")
add_custom_command(TARGET zarvok POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${_web}/index.html $<TARGET_FILE_DIR:zarvok>/index.html
  VERBATIM)
