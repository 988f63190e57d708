# Asset bundles: the packer (tools/bundlepack) and, at build time, the challenge map's background
# bundle in the packaged data folder, its file name and MD5 recorded in data/Config/bundles.json of
# the build (the settings BundleManager::RemoteResource reads). Targets are defined at the end of the
# top-level configure, so this file can be included anywhere in it.
set(BUBBLES_BUNDLE_BASE_URL "http://127.0.0.1:18650/Bundles_Android/" CACHE STRING
    "Address the remote bundles are downloaded from (a local server on 127.0.0.1 in tests and the runner)")

function(bubbles_bundles_define)
  add_library(bundlepack_lib STATIC ${CMAKE_SOURCE_DIR}/tools/bundlepack/BundlePacker.cpp)
  target_include_directories(bundlepack_lib PUBLIC ${CMAKE_SOURCE_DIR}/tools ${CMAKE_SOURCE_DIR}/src)
  # The archive code comes from whoever links the packer: the tool takes the static module, the
  # tests the game's shared library (never both in one binary).
  target_link_libraries(bundlepack_lib PUBLIC nlohmann_json::nlohmann_json)

  # The offset rule is the game's own; the packer compiles that one file rather than the whole game.
  add_executable(bundlepack ${CMAKE_SOURCE_DIR}/tools/bundlepack/main.cpp ${CMAKE_SOURCE_DIR}/src/core/BundleOffset.cpp)
  target_link_libraries(bundlepack PRIVATE bundlepack_lib eng_archive eng_net)

  set(dir ${CMAKE_BINARY_DIR}/data/Bundles_Android)
  set(settings ${CMAKE_BINARY_DIR}/data/Config/bundles.json)
  set(svg ${CMAKE_SOURCE_DIR}/data/BundleSources/bg_Challenge.svg)
  add_custom_command(
    OUTPUT ${dir}/bg_challenge.bundleaz ${settings}
    COMMAND bundlepack --name bg_challenge --out ${dir}/bg_challenge.bundleaz
            --asset bg_Challenge.svg=${svg} --settings ${settings} --base-url ${BUBBLES_BUNDLE_BASE_URL}
    DEPENDS bundlepack ${svg}
    COMMENT "Packing the bundle bg_challenge"
    VERBATIM)
  add_custom_target(bubbles_bundles ALL DEPENDS ${dir}/bg_challenge.bundleaz ${settings})

  if(TARGET bubbles)
    add_dependencies(bubbles bubbles_bundles)
  endif()
  if(TARGET test_core)
    target_link_libraries(test_core PRIVATE bundlepack_lib)
    add_dependencies(test_core bubbles_bundles)
  endif()
endfunction()
cmake_language(DEFER CALL bubbles_bundles_define)
