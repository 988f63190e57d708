# Packaged data: the repository's data folder, plus the Noto fonts from the system's fonts-noto-core
# package, copied into ${CMAKE_BINARY_DIR}/data (the folder the binaries and tests read).
set(BUBBLES_NOTO_DIR "/usr/share/fonts/truetype/noto" CACHE PATH "Folder holding the Noto Sans fonts")
set(BUBBLES_FONTS NotoSans-Regular.ttf NotoSans-Bold.ttf NotoSansArabic-Regular.ttf NotoSansArabic-Bold.ttf)

file(GLOB_RECURSE bubbles_data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set(bubbles_data_stamp ${CMAKE_BINARY_DIR}/data.stamp)
add_custom_command(
  OUTPUT ${bubbles_data_stamp}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${CMAKE_BINARY_DIR}/data
  COMMAND ${CMAKE_COMMAND} -E touch ${bubbles_data_stamp}
  DEPENDS ${bubbles_data_files}
  COMMENT "Copying the game data")

set(bubbles_font_outputs "")
foreach(font IN LISTS BUBBLES_FONTS)
  set(src ${BUBBLES_NOTO_DIR}/${font})
  set(dst ${CMAKE_BINARY_DIR}/data/Fonts/${font})
  if(NOT EXISTS ${src})
    message(WARNING "${src} is missing (install fonts-noto-core); texts drawn with it will not show")
    continue()
  endif()
  add_custom_command(
    OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/data/Fonts
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
    DEPENDS ${src} ${bubbles_data_stamp}
    COMMENT "Copying ${font}")
  list(APPEND bubbles_font_outputs ${dst})
endforeach()

# The number font: the bold face with the currency signs of the cash texts at 165 to 190, made with
# Debian's python3-fonttools.
find_program(BUBBLES_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
execute_process(COMMAND ${BUBBLES_SYSTEM_PYTHON} -c "import fontTools" RESULT_VARIABLE bubbles_fonttools_missing OUTPUT_QUIET ERROR_QUIET)
set(bubbles_bold ${BUBBLES_NOTO_DIR}/NotoSans-Bold.ttf)
if(BUBBLES_SYSTEM_PYTHON AND bubbles_fonttools_missing EQUAL 0 AND EXISTS ${bubbles_bold})
  set(dst ${CMAKE_BINARY_DIR}/data/Fonts/NumberFont.ttf)
  add_custom_command(
    OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/data/Fonts
    COMMAND ${BUBBLES_SYSTEM_PYTHON} ${CMAKE_SOURCE_DIR}/tools/fonts/make_number_font.py ${bubbles_bold} ${dst}
    DEPENDS ${bubbles_bold} ${CMAKE_SOURCE_DIR}/tools/fonts/make_number_font.py ${bubbles_data_stamp}
    COMMENT "Making the number font")
  list(APPEND bubbles_font_outputs ${dst})
else()
  message(WARNING "python3-fonttools or ${bubbles_bold} is missing (tools/setup.sh installs them); the cash texts will not show their currency signs")
endif()

# The avatar's walk clips, from the node places of the map templates (tools/map/make_walks.py).
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(bubbles_walks_stamp ${CMAKE_BINARY_DIR}/walks.stamp)
add_custom_command(
  OUTPUT ${bubbles_walks_stamp}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/map/make_walks.py ${CMAKE_SOURCE_DIR}/data ${CMAKE_BINARY_DIR}/data/Animations/Map
  COMMAND ${CMAKE_COMMAND} -E touch ${bubbles_walks_stamp}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/map/make_walks.py ${CMAKE_SOURCE_DIR}/data/Layers/Prefab/Map/MapLayer.json
          ${CMAKE_SOURCE_DIR}/data/Layers/Prefab/Map/MapPart.json ${bubbles_data_stamp}
  COMMENT "Making the map's walk clips")

add_custom_target(bubbles_data ALL DEPENDS ${bubbles_data_stamp} ${bubbles_font_outputs} ${bubbles_walks_stamp})

