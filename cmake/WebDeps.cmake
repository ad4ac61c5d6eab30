# The browser build's libraries: built by scripts/web-deps.sh from Debian's source packages into
# ZARVOK_WEB_PREFIX, and given here the target names the native build gets from pkg-config and
# CMake's own find modules, so the game's folders link the same way in both builds.
set(ZARVOK_WEB_PREFIX "" CACHE PATH "Folder of the browser build's libraries (scripts/web-deps.sh prints it)")
if(NOT ZARVOK_WEB_PREFIX OR NOT EXISTS ${ZARVOK_WEB_PREFIX}/.done)
  message(FATAL_ERROR "ZARVOK_WEB_PREFIX must name the folder scripts/web-deps.sh built (got '${ZARVOK_WEB_PREFIX}')")
endif()

function(zk_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${ARG_LIBS})
    list(APPEND libs ${ZARVOK_WEB_PREFIX}/lib/${l})
  endforeach()
  set(incs ${ZARVOK_WEB_PREFIX}/include)
  foreach(i ${ARG_INCLUDES})
    list(APPEND incs ${ZARVOK_WEB_PREFIX}/include/${i})
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
                                           INTERFACE_INCLUDE_DIRECTORIES "${incs}"
                                           INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()

zk_web_library(PkgConfig::SDL2 INCLUDES SDL2
               LIBS libSDL2_ttf.a libSDL2_mixer.a libSDL2_image.a libSDL2.a libfreetype.a)
zk_web_library(PkgConfig::FONTCONFIG)
zk_web_library(SQLite::SQLite3 LIBS libsqlite3.a)
zk_web_library(OpenSSL::Crypto LIBS libcrypto.a)
zk_web_library(ZLIB::ZLIB LIBS libz.a)
# Header-only libraries from the Debian packages already installed, copied beside the others so
# that no host header folder comes into the browser build's include path.
zk_web_library(nlohmann_json::nlohmann_json INCLUDES host)
zk_web_library(fmt::fmt INCLUDES host DEFINES FMT_HEADER_ONLY)
zk_web_library(CLI11::CLI11 INCLUDES host)

# The game reports failures as exceptions everywhere; the browser build must catch them too.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
