# Helpers shared by every folder of the tree.

set(VELMORASTI_WARNINGS -Wall -Wextra -Wshadow -Wsuggest-override -Wlogical-op -Wcast-qual -Wformat=2
  -Wnon-virtual-dtor -Wduplicated-cond)
# CI turns every warning into an error, so that what is clean stays clean.
option(VELMORASTI_AVVISI_ERRORI "Warnings are errors" OFF)
if(VELMORASTI_AVVISI_ERRORI)
  list(APPEND VELMORASTI_WARNINGS -Werror)
endif()

# One static library per source folder: every .cpp/.h of the folder (and of
# its sub-folders) belongs to it. Extra arguments are the libraries it links.
function(velmorasti_library name)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER _src EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${_src})
  target_compile_options(${name} PRIVATE ${VELMORASTI_WARNINGS})
  # Callers include "<folder>/<file>.h".
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
  # One precompiled header for every library: made with the first (common), whose compile definitions the others
  # inherit, and reused by the rest.
  if(name STREQUAL "velmorasti_common")
    target_precompile_headers(${name} PRIVATE
      <QtCore/QString> <QtCore/QVariant> <QtCore/QDate> <QtCore/QDateTime>
      <QtCore/QList> <QtCore/QHash> <QtWidgets/QWidget> <vector> <string>)
  else()
    target_precompile_headers(${name} REUSE_FROM velmorasti_common)
  endif()
endfunction()

# The moc step, only for a target whose files declare a Q_OBJECT.
function(velmorasti_moc_se_serve target)
  foreach(_f ${ARGN})
    file(STRINGS ${_f} _oggetti REGEX "Q_OBJECT")
    if(_oggetti)
      return()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# Every tests/<folder>/tst_*.cpp (with the files of tests/<folder>/support/) is one QtTest program and one CTest
# test, <folder>/tst_<name>, run offscreen in a process of its own. The programs of one folder are linked into one
# executable, prove_<folder>, that runs the one named by its first argument (tests/support/ProgrammaDiProva.h):
# one link and one moc step a folder instead of one a test. Extra arguments are the libraries the tests link.
# Called from tests/CMakeLists.txt, so that every test shares one precompiled header.
function(velmorasti_tests folder)
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  file(GLOB _tests CONFIGURE_DEPENDS ${_dir}/tst_*.cpp)
  file(GLOB _support CONFIGURE_DEPENDS ${_dir}/support/*.cpp ${_dir}/support/*.h)
  set(_definizioni
      VELMORASTI_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
      VELMORASTI_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      VELMORASTI_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # The support files of the folder are compiled once, into a library of their own.
  set(_supporto)
  if(_support)
    set(_supporto ${folder}_supporto)
    add_library(${_supporto} STATIC ${_support})
    target_compile_options(${_supporto} PRIVATE ${VELMORASTI_WARNINGS})
    target_include_directories(${_supporto} PUBLIC ${_dir} ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${_supporto} PUBLIC velmorasti_test_base ${ARGN})
    target_compile_definitions(${_supporto} PRIVATE ${_definizioni})
    target_precompile_headers(${_supporto} REUSE_FROM velmorasti_test_pch)
    velmorasti_moc_se_serve(${_supporto} ${_support})
  endif()
  set(_target prove_${folder})
  add_executable(${_target} ${_tests})
  # The tests are compiled eight files to a unit: the precompiled header is loaded and the templates that every test
  # uses are made once a unit. Each file keeps its code in a namespace named after it (namespace tst_<name>), so
  # that the helpers of one file never meet those of another.
  set_target_properties(${_target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # A test class with a member of a type of its file's anonymous namespace is fine in a file of its own; GCC takes
  # an included file for a header and warns.
  target_compile_options(${_target} PRIVATE ${VELMORASTI_WARNINGS} -Wno-subobject-linkage)
  target_include_directories(${_target} PRIVATE ${_dir} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${_target} PRIVATE ${_supporto} velmorasti_test_base ${ARGN})
  target_compile_definitions(${_target} PRIVATE ${_definizioni})
  target_precompile_headers(${_target} REUSE_FROM velmorasti_test_pch)
  # Every test includes its own .moc: the moc step's own file is empty and needs no precompiled header.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${_target}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${_target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  foreach(_t ${_tests})
    get_filename_component(_n ${_t} NAME_WE)
    add_test(NAME ${folder}/${_n} COMMAND ${_target} ${_n})
    set_tests_properties(${folder}/${_n} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false"
      TIMEOUT 600)
  endforeach()
endfunction()
