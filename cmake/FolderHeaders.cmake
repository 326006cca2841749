# A target sees another folder's headers only by linking a target of that folder: each
# folder of src/ gets an include root of its own in the build tree, holding nothing but
# a link to the folder under the folder's name, so "text/big5.h" is found through
# varrick_text's include directories and through no others. Call it from the folder's
# own CMakeLists.txt for each of its targets.
function(varrick_folder_headers target)
  cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
  set(root ${PROJECT_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
