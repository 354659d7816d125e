# xenoscan_layer(NAME DIR DEPS...): one library per layer, its sources globbed from DIR so
# that adding a file never needs a build-file edit. Layers are shared libraries so that the
# component and method registrations made by static initialisers in every object file are
# always loaded (a static archive would drop the files nothing references by symbol). A layer
# without sources yet is an INTERFACE library, so the dependency graph is the same from the
# first commit.
#
# Each layer's include root is a directory of the build tree holding one symbolic link, named
# after the layer's folder, to that folder: "engine/core/Log.h" is found through the engine's
# root, and a layer sees the roots of the layers it links and no others, so an include of a
# higher layer fails to compile. Shared layers link with --no-undefined, so a call into a
# higher layer fails to link.
function(xenoscan_layer name dir)
  get_filename_component(folder ${dir} NAME)
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${dir} ${root}/${folder} SYMBOLIC)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(${name} SHARED ${sources})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${ARGN})
    if(XENOSCAN_NO_UNDEFINED)
      target_link_options(${name} PRIVATE -Wl,--no-undefined)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# xenoscan_tests(NAME DIR DEPS...): one GoogleTest binary per layer.
function(xenoscan_tests name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE XENOSCAN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} TEST_PREFIX "${name}." WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()
