# Layers see only what lies below them. Every include is written from src/ ("game/farm/X.h"),
# so each layer compiles against a folder of links to just the source folders it may use: its
# own and those of the layers below. An include of a layer above then does not compile.

# Links build/layers/<name>/<folder> -> src/<folder> for each folder, dropping stale links.
function(hatchery_include_root name)
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(GLOB_RECURSE old LIST_DIRECTORIES true ${root}/*)
  foreach(entry ${old})
    if(IS_SYMLINK ${entry})
      file(REMOVE ${entry})  # removes the link, never what it points to
    endif()
  endforeach()
  foreach(folder ${ARGN})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
endfunction()

# hatchery_layer(name dir SEES folder... [LINKS target...])
# One static library of every source under src/<dir>, compiled against the folders of SEES plus
# its own. Linked layers pass on their own include folders, which are never wider than this one.
# Each header also compiles on its own, so an upward include in a header that no source of the
# layer includes is caught too.
function(hatchery_layer name dir)
  cmake_parse_arguments(L "" "" "SEES;LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  if(NOT sources)
    # A layer with no sources yet still links like the others.
    set(stub ${CMAKE_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${stub} "")
    set(sources ${stub})
  endif()
  hatchery_include_root(${name} ${L_SEES} ${dir})
  add_library(hatchery_${name} STATIC ${sources})
  target_include_directories(hatchery_${name} PUBLIC ${CMAKE_BINARY_DIR}/layers/${name})
  if(L_LINKS)
    target_link_libraries(hatchery_${name} PUBLIC ${L_LINKS})
  endif()
  hatchery_header_check(${name} ${dir} hatchery_${name})
endfunction()

# One translation unit per header under src/<dir>, built with the include folders of lib.
function(hatchery_header_check name dir lib)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src
       ${CMAKE_SOURCE_DIR}/src/${dir}/*.h)
  if(NOT headers)
    return()
  endif()
  set(units)
  foreach(header ${headers})
    set(unit ${CMAKE_BINARY_DIR}/header_check/${header}.cpp)
    set(text "#include \"${header}\"\n")
    if(EXISTS ${unit})
      file(READ ${unit} old)
    else()
      set(old "")
    endif()
    if(NOT old STREQUAL text)
      file(WRITE ${unit} "${text}")
    endif()
    list(APPEND units ${unit})
  endforeach()
  add_library(hatchery_${name}_headers OBJECT ${units})
  target_link_libraries(hatchery_${name}_headers PRIVATE ${lib})
endfunction()

# One test binary per layer; each test is registered with CTest on its own.
function(hatchery_tests name dir lib)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${lib} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE HATCHERY_TEST_ASSET_DIR="${CMAKE_SOURCE_DIR}/assets")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
