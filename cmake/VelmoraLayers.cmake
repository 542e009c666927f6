# One static library per folder, each seeing only its own folder and the folders of the
# libraries it links, so that an include of a layer above fails to build instead of merely
# being frowned upon.
#
# A library's include root is a folder of the build tree holding one symbolic link named
# after its source folder (build/include/velmora_link/link -> <source>/link). That root is
# the library's public include directory: includes keep their "folder/File.h" form, and a
# folder becomes visible only along the link graph, downwards.
#
#   velmora_add_layer(<library> <folder> [WIDGETS] [LINKS <libraries>...])
#
# A library compiles against the precompiled Qt headers of its group
# (cmake/VelmoraPrecompiledHeaders.cmake): Qt Core, or with WIDGETS Qt Core and the widgets.
#
# It also compiles its sources a few at a time as one file (CMake's unity build): they share the
# reading of their headers, which about halved the cold compile of the libraries (227 s to 122 s
# on 2 cores, sanitizer build). VELMORA_UNITY=OFF compiles each file on its own, which rebuilds
# less after an edit of one file.
option(VELMORA_UNITY "Compile each library's sources in batches (unity build)" ON)

function(velmora_add_layer library folder)
  cmake_parse_arguments(ARG "WIDGETS" "" "LINKS" ${ARGN})
  add_library(${library} STATIC)
  set(root ${PROJECT_BINARY_DIR}/include/${library})
  get_filename_component(link_parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${library} PUBLIC ${root})
  target_link_libraries(${library} PUBLIC ${ARG_LINKS})
  if(VELMORA_UNITY)
    set_target_properties(${library} PROPERTIES UNITY_BUILD ON)
  endif()
  if(ARG_WIDGETS)
    velmora_use_precompiled_headers(${library} ui)
  else()
    velmora_use_precompiled_headers(${library} core)
  endif()
  # For the translations, which read every library's sources.
  set_property(GLOBAL APPEND PROPERTY VELMORA_LAYERS ${library})
  # The folder's CMakeLists.txt adds the sources after this: read them once it is done (a
  # deferred call's arguments are read when it runs, hence the library's name written in).
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL velmora_rerun_moc_on_new_sources ${library})")
endfunction()

# moc runs again when a file it read changes, but the build does not record the library's list
# of sources: a Q_OBJECT header added to a library that an existing build tree had already
# moc'ed would stay without its moc, and the link would fail on its staticMetaObject. So when
# the list changes, configuring removes the stamp of the library's moc run, which runs it again.
function(velmora_rerun_moc_on_new_sources library)
  get_target_property(sources ${library} SOURCES)
  string(SHA1 listed "${sources}")
  set(record ${PROJECT_BINARY_DIR}/CMakeFiles/${library}.sources)
  set(before "")
  if(EXISTS ${record})
    file(READ ${record} before)
  endif()
  if(NOT before STREQUAL listed)
    file(REMOVE ${PROJECT_BINARY_DIR}/${library}_autogen/timestamp)
    file(WRITE ${record} ${listed})
  endif()
endfunction()
