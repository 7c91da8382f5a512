# The page: the same engine, game, scenes and app as the desktop program, built by Emscripten
# against the libraries scripts/web.sh builds from Debian's sources (LUMENFOLD_WEB_DEPS, a list
# of install folders). What a browser does differently sits in src/engine/platform/web/, in
# place of the desktop's files named here.
set(LUMENFOLD_WEB_DEPS "" CACHE STRING "Install folders of the WebAssembly libraries")

set(web_includes)
set(web_libraries)
foreach(prefix ${LUMENFOLD_WEB_DEPS})
  list(APPEND web_includes ${prefix}/include)
  if(EXISTS ${prefix}/include/SDL2)
    list(APPEND web_includes ${prefix}/include/SDL2)
  endif()
  if(EXISTS ${prefix}/include/freetype2)
    list(APPEND web_includes ${prefix}/include/freetype2)
  endif()
  file(GLOB archives ${prefix}/lib/*.a)
  list(FILTER archives EXCLUDE REGEX ".*(SDL2main|SDL2_test).*")
  list(APPEND web_libraries ${archives})
endforeach()
# toml++ is header-only: only its own folder, not the host's whole include tree.
find_path(TOMLPLUSPLUS_INCLUDE_DIR toml++/toml.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(web_toml ${CMAKE_CURRENT_BINARY_DIR}/toml)
if(NOT EXISTS ${web_toml}/toml++)
  file(MAKE_DIRECTORY ${web_toml})
  file(CREATE_LINK ${TOMLPLUSPLUS_INCLUDE_DIR}/toml++ ${web_toml}/toml++ SYMBOLIC)
endif()

add_library(lumenfold_flags INTERFACE)
target_compile_options(lumenfold_flags INTERFACE -Wall -Wextra -ffp-contract=off -fno-fast-math)

function(lumenfold_sources out_)
  set(globs)
  foreach(dir ${ARGN})
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/src/${dir}/*.cpp)
  endforeach()
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${globs})
  set(${out_} ${found} PARENT_SCOPE)
endfunction()

lumenfold_sources(LUMENFOLD_ENGINE_SOURCES engine)
# The desktop's pieces a page has no use for or cannot carry; the browser's own stand in.
list(FILTER LUMENFOLD_ENGINE_SOURCES EXCLUDE REGEX
  ".*/src/engine/(platform/(Digest|TextCase|VisualOrder|WebRequest|MainLoop|StoreSync|sdl/SystemFonts)|audio/Workers)\\.cpp$")
add_library(lumenfold_engine STATIC ${LUMENFOLD_ENGINE_SOURCES})
target_compile_features(lumenfold_engine PUBLIC cxx_std_20)
target_include_directories(lumenfold_engine PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_include_directories(lumenfold_engine SYSTEM BEFORE PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src/engine/platform/web/include)
target_include_directories(lumenfold_engine SYSTEM PRIVATE ${web_includes} ${web_toml})
target_link_libraries(lumenfold_engine PUBLIC lumenfold_flags)
set(LUMENFOLD_APP_TITLE Lumenfold)
set_property(SOURCE src/engine/core/AppIdentity.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  ENGINE_APP_NAME="${PROJECT_NAME}" ENGINE_APP_TITLE="${LUMENFOLD_APP_TITLE}"
  ENGINE_APP_VERSION="${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")

lumenfold_sources(LUMENFOLD_GAME_SOURCES lumenfold)
add_library(lumenfold_game STATIC ${LUMENFOLD_GAME_SOURCES})
target_link_libraries(lumenfold_game PUBLIC lumenfold_engine)
target_include_directories(lumenfold_game SYSTEM PRIVATE ${web_toml})

lumenfold_sources(LUMENFOLD_SCENE_SOURCES scenes)
add_library(lumenfold_scenes STATIC ${LUMENFOLD_SCENE_SOURCES})
target_link_libraries(lumenfold_scenes PUBLIC lumenfold_game)

lumenfold_sources(LUMENFOLD_APP_SOURCES app)
list(FILTER LUMENFOLD_APP_SOURCES EXCLUDE REGEX ".*/src/app/main\\.cpp$")
add_library(lumenfold_app STATIC ${LUMENFOLD_APP_SOURCES})
target_link_libraries(lumenfold_app PUBLIC lumenfold_scenes)
set(LUMENFOLD_GENERATED_DIR ${CMAKE_CURRENT_BINARY_DIR}/generated)
add_custom_target(lumenfold_version
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
          -DOUTPUT=${LUMENFOLD_GENERATED_DIR}/lumenfold_version.h -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/WriteVersion.cmake
  BYPRODUCTS ${LUMENFOLD_GENERATED_DIR}/lumenfold_version.h)
add_dependencies(lumenfold_app lumenfold_version)
target_include_directories(lumenfold_app PRIVATE ${LUMENFOLD_GENERATED_DIR})
# The page names its score server in its own configuration (lumenfold-page.js), none here.
set_property(SOURCE src/app/ScoreSetup.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  LUMENFOLD_SCORE_SERVER="" LUMENFOLD_SCORE_SECRET_FILE="")

# ICU's look-alike table for the page's name filter, written by a program built for and run on
# this machine (the page has no ICU of its own).
execute_process(COMMAND pkg-config --cflags --libs icu-uc icu-i18n
  OUTPUT_VARIABLE web_icu_flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE web_icu_found)
if(NOT web_icu_found EQUAL 0)
  message(FATAL_ERROR "the page's look-alike table needs ICU on this machine (libicu-dev)")
endif()
separate_arguments(web_icu_flags UNIX_COMMAND "${web_icu_flags}")
set(web_lookalikes ${CMAKE_CURRENT_BINARY_DIR}/lookalikes.json)
add_custom_command(OUTPUT ${web_lookalikes}
  COMMAND c++ -std=c++20 -O1 -o ${CMAKE_CURRENT_BINARY_DIR}/make_lookalikes
          ${CMAKE_CURRENT_SOURCE_DIR}/web/make_lookalikes.cpp ${web_icu_flags}
  COMMAND ${CMAKE_CURRENT_BINARY_DIR}/make_lookalikes > ${web_lookalikes}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/make_lookalikes.cpp VERBATIM)
add_custom_target(lumenfold_lookalikes DEPENDS ${web_lookalikes})

# The fallback fonts beside the page, cut from Debian's at build time by fontTools (Debian's
# python3-fonttools, so Debian's python rather than any other first on the path).
find_program(WEB_FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(web_fonts ${CMAKE_CURRENT_BINARY_DIR}/fonts/fallback-han.ttf
  ${CMAKE_CURRENT_BINARY_DIR}/fonts/fallback-devanagari.ttf ${CMAKE_CURRENT_BINARY_DIR}/fonts/fallback-arabic.ttf)
add_custom_command(OUTPUT ${web_fonts}
  COMMAND ${WEB_FONT_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/web/fallback_fonts.py ${CMAKE_CURRENT_BINARY_DIR}/fonts
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/fallback_fonts.py VERBATIM)
add_custom_target(lumenfold_fallback_fonts DEPENDS ${web_fonts})

# The page itself: index.html from web/shell.html, lumenfold.js, .wasm and .data (assets/ and
# data/ packed, mounted at /game).
add_executable(lumenfold_web src/app/main.cpp)
set_target_properties(lumenfold_web PROPERTIES OUTPUT_NAME lumenfold SUFFIX .js)
target_link_libraries(lumenfold_web PRIVATE lumenfold_app ${web_libraries})
target_link_options(lumenfold_web PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sFETCH=1 -sFORCE_FILESYSTEM=1
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  # What SDL's sound calls in the page (its start on the first touch, and its callback), in a
  # file: their names begin with a '$', which make and the shell would take for their own.
  @${CMAKE_CURRENT_SOURCE_DIR}/web/sound-link.rsp
  -sEXPORTED_RUNTIME_METHODS=[ENV,FS,IDBFS,callMain,UTF8ToString] -lidbfs.js
  # What the page may ask the running game (src/app/PageQueries.cpp).
  -sEXPORTED_FUNCTIONS=[_main,_lumenfold_calm_motion,_lumenfold_uncovered_letters,_lumenfold_shown_texts]
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets@/game/assets"
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/data@/game/data"
  "SHELL:--preload-file ${web_lookalikes}@/game/lookalikes.json")
set_property(TARGET lumenfold_web APPEND PROPERTY LINK_DEPENDS ${web_lookalikes})
add_dependencies(lumenfold_web lumenfold_lookalikes)
# The page's own files, written at every build so an edit shows without a relink, and again
# once the game is linked, as the page's version is the built files' digest.
set(web_page_command ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}
  -DOUT_DIR=${CMAKE_CURRENT_BINARY_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/WebPage.cmake)
add_custom_target(lumenfold_page
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/lumenfold-page.js ${CMAKE_CURRENT_BINARY_DIR}/lumenfold-page.js
  COMMAND ${web_page_command})
add_custom_command(TARGET lumenfold_web POST_BUILD COMMAND ${web_page_command})
add_dependencies(lumenfold_web lumenfold_page lumenfold_fallback_fonts)

# The same text and digest answers as the desktop's, run under node by tests/web/run.sh.
add_executable(lumenfold_text_check tests/web/text_check.cpp)
set_target_properties(lumenfold_text_check PROPERTIES SUFFIX .js)
target_link_libraries(lumenfold_text_check PRIVATE lumenfold_engine ${web_libraries})
# One file: a node with fetch of its own would otherwise ask it for the .wasm by path.
target_link_options(lumenfold_text_check PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1
  "SHELL:--embed-file ${web_lookalikes}@/game/lookalikes.json")
set_property(TARGET lumenfold_text_check APPEND PROPERTY LINK_DEPENDS ${web_lookalikes})
add_dependencies(lumenfold_text_check lumenfold_lookalikes)
