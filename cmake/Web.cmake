# The browser build: the game's layers compiled to WebAssembly with the web host and WebGL 2.
# Only the libraries the game needs and one program; no tests, no SQLite, no SDL.

# Header-only use of the system's libraries through a staged folder, so no other system header
# can leak into a build for another target.
set(HATCHERY_WEB_INCLUDE ${CMAKE_BINARY_DIR}/staged-include)
file(MAKE_DIRECTORY ${HATCHERY_WEB_INCLUDE})
foreach(dir nlohmann spdlog fmt glm stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "web build: /usr/include/${dir} is missing (scripts/install-deps)")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${HATCHERY_WEB_INCLUDE}/${dir} SYMBOLIC)
endforeach()
file(COPY ${CMAKE_SOURCE_DIR}/cmake/web/coroutine ${CMAKE_SOURCE_DIR}/cmake/web/bit
     ${CMAKE_SOURCE_DIR}/cmake/web/charconv
     DESTINATION ${HATCHERY_WEB_INCLUDE})

add_library(hatchery_web_deps INTERFACE)
target_include_directories(hatchery_web_deps SYSTEM INTERFACE ${HATCHERY_WEB_INCLUDE})
target_compile_definitions(hatchery_web_deps INTERFACE
  FMT_HEADER_ONLY SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL SPDLOG_NO_THREAD_ID
)
# The game throws and catches its own errors (table loading, failing components).
target_compile_options(hatchery_web_deps INTERFACE -fexceptions
  # The compiler warns that the staged coroutine names above are on their way out.
  -Wno-deprecated-experimental-coroutine)
target_link_options(hatchery_web_deps INTERFACE -fexceptions)

# One static library of every source under dir. The layer rules are enforced by the desktop
# build; this one only has to compile the same sources for the browser.
function(hatchery_web_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  add_library(hatchery_${name} STATIC ${sources})
  target_include_directories(hatchery_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
endfunction()

# The packaged files sit at these paths inside the page's file system.
set(HATCHERY_WEB_ASSETS /assets)
set(HATCHERY_WEB_FONTS /fonts)

hatchery_web_library(engine src/engine)
target_link_libraries(hatchery_engine PUBLIC hatchery_web_deps)
target_compile_definitions(hatchery_engine PRIVATE HATCHERY_ASSET_DIR="${HATCHERY_WEB_ASSETS}")

hatchery_web_library(platform src/platform)
get_target_property(platform_sources hatchery_platform SOURCES)
list(FILTER platform_sources EXCLUDE REGEX ".*/Sqlite[^/]*\\.cpp$")
set_target_properties(hatchery_platform PROPERTIES SOURCES "${platform_sources}")
target_link_libraries(hatchery_platform PUBLIC hatchery_engine)

hatchery_web_library(game src/game)
target_link_libraries(hatchery_game PUBLIC hatchery_platform hatchery_engine)

hatchery_web_library(render src/render)
get_target_property(render_sources hatchery_render SOURCES)
list(FILTER render_sources EXCLUDE REGEX ".*/GlWindow\\.cpp$")
set_target_properties(hatchery_render PROPERTIES SOURCES "${render_sources}")
target_link_libraries(hatchery_render PUBLIC hatchery_engine)

add_executable(hatchery
  src/app/WebHost.cpp src/app/AdvertCover.cpp src/app/Session.cpp src/app/ScriptPointer.cpp
  src/app/ScriptUi.cpp)
target_include_directories(hatchery PRIVATE src)
target_link_libraries(hatchery PRIVATE hatchery_game hatchery_render)
set(HATCHERY_WEB_FONT_DIR /usr/share/fonts/truetype/dejavu)
target_compile_definitions(hatchery PRIVATE HATCHERY_WEB_FONTS="${HATCHERY_WEB_FONTS}")
target_link_options(hatchery PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
  # Packaged beside the program in hatchery.data, fetched with it.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@${HATCHERY_WEB_ASSETS}"
  "SHELL:--preload-file ${HATCHERY_WEB_FONT_DIR}/DejaVuSans.ttf@${HATCHERY_WEB_FONTS}/DejaVuSans.ttf"
  "SHELL:--preload-file ${HATCHERY_WEB_FONT_DIR}/DejaVuSans-Bold.ttf@${HATCHERY_WEB_FONTS}/DejaVuSans-Bold.ttf")
file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_target_properties(hatchery PROPERTIES LINK_DEPENDS "${asset_files}")

# The page beside the program, so the build folder is what the server hands out.
file(GLOB web_page CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
if(web_page)
  add_custom_command(TARGET hatchery POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_page} ${CMAKE_BINARY_DIR}
    COMMENT "Copying the page")
endif()
