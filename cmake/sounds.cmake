# Sounds are synthesised at build time into the packaged data folder (data/Audios/ of the build),
# so the repository holds no binary audio. The table of sounds is tools/soundgen/SoundTable.cpp.
file(GLOB soundgen_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/soundgen/*.cpp)
list(FILTER soundgen_sources EXCLUDE REGEX "/main\\.cpp$")
add_library(soundgen_lib STATIC ${soundgen_sources})
target_include_directories(soundgen_lib PUBLIC ${CMAKE_SOURCE_DIR}/tools)

add_executable(soundgen ${CMAKE_SOURCE_DIR}/tools/soundgen/main.cpp)
target_link_libraries(soundgen PRIVATE soundgen_lib)

set(BUBBLES_SOUNDS_DIR ${CMAKE_BINARY_DIR}/data/Audios)
# The music stands for the whole set: the generator writes every file in one run, and a wiped
# data folder loses it too.
add_custom_command(
  OUTPUT ${BUBBLES_SOUNDS_DIR}/bgm.wav
  COMMAND soundgen --out ${BUBBLES_SOUNDS_DIR}
  DEPENDS soundgen
  COMMENT "Generating sounds into ${BUBBLES_SOUNDS_DIR}"
  VERBATIM)
add_custom_target(bubbles_sounds ALL DEPENDS ${BUBBLES_SOUNDS_DIR}/bgm.wav)

# The game and the audio tests are defined later in the configure; wire them up once they exist.
function(bubbles_sounds_wire)
  if(TARGET bubbles)
    add_dependencies(bubbles bubbles_sounds)
  endif()
  if(TARGET test_engine_audio)
    target_link_libraries(test_engine_audio PRIVATE soundgen_lib)
    add_dependencies(test_engine_audio bubbles_sounds)
  endif()
endfunction()
cmake_language(DEFER CALL bubbles_sounds_wire)
