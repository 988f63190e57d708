# Text pictures (the titles and labels drawn as art, per language) are rendered at build time from
# tools/textpics/pictures.json with the packaged fonts into the packaged data folder:
# ${CMAKE_BINARY_DIR}/data/LanguageText/<language>/<name>.png and the "files" entries. The repository
# holds only the description.
set(BUBBLES_TEXTPICS_SPEC ${CMAKE_SOURCE_DIR}/tools/textpics/pictures.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BUBBLES_TEXTPICS_SPEC})

add_executable(textpics ${CMAKE_SOURCE_DIR}/tools/textpics/main.cpp ${CMAKE_SOURCE_DIR}/tools/textpics/TextPicture.cpp)
target_include_directories(textpics PRIVATE ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(textpics PRIVATE eng_render)

# Every picture the description names, so that a missing one is rendered again.
file(READ ${BUBBLES_TEXTPICS_SPEC} bubbles_textpics_json)
set(bubbles_textpics_outputs "")
string(JSON n_lang LENGTH "${bubbles_textpics_json}" languages)
string(JSON n_pics LENGTH "${bubbles_textpics_json}" pictures)
string(JSON n_files LENGTH "${bubbles_textpics_json}" files)
if(n_lang GREATER 0 AND n_pics GREATER 0)
  math(EXPR last_lang "${n_lang} - 1")
  math(EXPR last_pic "${n_pics} - 1")
  foreach(l RANGE ${last_lang})
    string(JSON code MEMBER "${bubbles_textpics_json}" languages ${l})
    string(JSON folder GET "${bubbles_textpics_json}" languages ${code})
    foreach(p RANGE ${last_pic})
      string(JSON name GET "${bubbles_textpics_json}" pictures ${p} name)
      list(APPEND bubbles_textpics_outputs ${CMAKE_BINARY_DIR}/data/LanguageText/${folder}/${name}.png)
    endforeach()
  endforeach()
endif()
if(n_files GREATER 0)
  math(EXPR last_file "${n_files} - 1")
  foreach(f RANGE ${last_file})
    string(JSON path GET "${bubbles_textpics_json}" files ${f} path)
    list(APPEND bubbles_textpics_outputs ${CMAKE_BINARY_DIR}/data/${path}.png)
  endforeach()
endif()

add_custom_command(
  OUTPUT ${bubbles_textpics_outputs}
  # A build tool: leaks at exit do not matter, and the sanitizer build would otherwise fail on them.
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:textpics> --spec ${BUBBLES_TEXTPICS_SPEC} --data ${CMAKE_BINARY_DIR}/data --out ${CMAKE_BINARY_DIR}/data
  DEPENDS textpics ${BUBBLES_TEXTPICS_SPEC}
  COMMENT "Rendering the text pictures into ${CMAKE_BINARY_DIR}/data"
  VERBATIM)
add_custom_target(bubbles_textpics ALL DEPENDS ${bubbles_textpics_outputs})

# The fonts come with the data folder; the game and its tests need the pictures. Those targets are
# defined later in the configure.
function(bubbles_textpics_wire)
  if(TARGET bubbles_data)
    add_dependencies(bubbles_textpics bubbles_data)
  endif()
  if(TARGET bubbles)
    add_dependencies(bubbles bubbles_textpics)
  endif()
endfunction()
cmake_language(DEFER CALL bubbles_textpics_wire)
