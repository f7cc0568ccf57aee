# Shared compile settings for every target of the project.
# Targets call korvinax_setup_target() instead of relying on global flags.

set(KORVINAX_QT_PCH
  <QtCore/QByteArray>
  <QtCore/QDateTime>
  <QtCore/QDir>
  <QtCore/QFile>
  <QtCore/QFileInfo>
  <QtCore/QHash>
  <QtCore/QList>
  <QtCore/QMap>
  <QtCore/QObject>
  <QtCore/QString>
  <QtCore/QStringList>
  <QtCore/QVector>
)

# Sanitizers: KORVINAX_SANITIZE=ON (or "address") builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, "thread" with ThreadSanitizer. KORVINAX_FUZZ=ON (clang) instruments
# every library for libFuzzer's coverage and ASan+UBSan, so the fuzz targets link the normal libraries
# and the fuzzer sees into the code they call; the harnesses add -fsanitize=fuzzer themselves.
if(KORVINAX_SANITIZE AND NOT KORVINAX_SANITIZE MATCHES "^(ON|TRUE|YES|1|address|thread)$")
  message(FATAL_ERROR "KORVINAX_SANITIZE is OFF, ON, address or thread, not '${KORVINAX_SANITIZE}'")
endif()
#
# Instrumented builds compile at -O1 whatever their build type: unoptimised code under a sanitizer is
# several times larger and slower to compile and to run, and -O1 keeps stack traces and line numbers
# exact enough for the reports.
set(KORVINAX_SANITIZE_FLAGS)
set(KORVINAX_SANITIZE_LINK_FLAGS)
if(KORVINAX_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(KORVINAX_SANITIZE_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                              -fno-omit-frame-pointer -O1)
  set(KORVINAX_SANITIZE_LINK_FLAGS -fsanitize=address,undefined)
elseif(KORVINAX_SANITIZE STREQUAL "thread")
  set(KORVINAX_SANITIZE_FLAGS -fsanitize=thread -fno-omit-frame-pointer -O1)
  set(KORVINAX_SANITIZE_LINK_FLAGS -fsanitize=thread)
elseif(KORVINAX_SANITIZE)
  set(KORVINAX_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -O1)
  set(KORVINAX_SANITIZE_LINK_FLAGS -fsanitize=address,undefined)
endif()
# GCC's flow analysis sees the sanitizers' checks as paths on which a value may be unset and warns
# where the normal build, which keeps the warning, sees none.
if(KORVINAX_SANITIZE_FLAGS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND KORVINAX_SANITIZE_FLAGS -Wno-maybe-uninitialized)
endif()

# Debug information: "full" (-g), "line" (line tables only: file and line in stack traces and
# profiles, a third of the compile time and a fifth of the object size of full information) or
# "none". The flag is added after the build type's own, and the last -g option wins.
set(KORVINAX_DEBUG_INFO full CACHE STRING "Debug information: full, line (line tables only) or none")
set_property(CACHE KORVINAX_DEBUG_INFO PROPERTY STRINGS full line none)
if(NOT KORVINAX_DEBUG_INFO MATCHES "^(full|line|none)$")
  message(FATAL_ERROR "KORVINAX_DEBUG_INFO is full, line or none, not '${KORVINAX_DEBUG_INFO}'")
endif()
set(KORVINAX_DEBUG_FLAGS)
if(KORVINAX_DEBUG_INFO STREQUAL "line")
  set(KORVINAX_DEBUG_FLAGS -g1)
elseif(KORVINAX_DEBUG_INFO STREQUAL "none")
  set(KORVINAX_DEBUG_FLAGS -g0)
endif()

# Unity builds: each target compiles its sources in batches, one translation unit per batch, so the
# Qt, GoogleTest and library headers are parsed once per batch instead of once per file. Names with
# internal linkage must therefore be unique within a target (anonymous namespaces are shared by the
# batch); a file that cannot follow that rule is kept out with SKIP_UNITY_BUILD_INCLUDE, and so is a
# file with compile options of its own.
#
# The batches are written here rather than by CMake's UNITY_BUILD, which includes each source by its
# absolute path: that path would reach the preprocessed text and so the compiler cache's key, and a
# clone in another folder (CI's) would miss the cache on every batch. Ours include each source by its
# path below the source folder, found through the include path that ccache rewrites to a relative one.
option(KORVINAX_UNITY "Compile each target's sources in batches (unity build)" OFF)
set(KORVINAX_UNITY_BATCH 12 CACHE STRING "Sources per batch of a unity build")

function(_korvinax_unity_batches target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(batch)
  set(batches)
  set(n 0)
  foreach(src IN LISTS sources)
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(abs "${src}" ABSOLUTE BASE_DIR "${source_dir}")
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${abs}" NORMALIZE inside)
    if(NOT inside OR abs MATCHES "^${PROJECT_BINARY_DIR}/")
      continue()
    endif()
    get_source_file_property(generated "${abs}" GENERATED)
    get_source_file_property(skip "${abs}" SKIP_UNITY_BUILD_INCLUDE)
    get_source_file_property(own_options "${abs}" COMPILE_OPTIONS)
    get_source_file_property(own_defines "${abs}" COMPILE_DEFINITIONS)
    if(generated OR skip OR own_options OR own_defines)
      continue()
    endif()
    # C libraries that define plain-word macros (libtiff's COMPRESSION_NONE, X11's None and Status,
    # mdbtools, libwmf, giflib, libjpeg) would reach every file after them in a batch.
    file(STRINGS "${abs}" macro_headers LIMIT_COUNT 1
         REGEX "^#include <(tiff|tiffio|gif_lib|jpeglib|mdbtools|libwmf/[a-z]+|X11/[A-Za-z]+)\\.h>")
    if(macro_headers)
      continue()
    endif()
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${abs}")
    string(APPEND batch "#include \"${rel}\"\n")
    set_source_files_properties("${abs}" PROPERTIES HEADER_FILE_ONLY ON)
    math(EXPR n "${n} + 1")
    if(n EQUAL KORVINAX_UNITY_BATCH)
      list(APPEND batches "${batch}")
      set(batch)
      set(n 0)
    endif()
  endforeach()
  if(n GREATER 0)
    list(APPEND batches "${batch}")
  endif()
  set(i 0)
  foreach(content IN LISTS batches)
    set(file "${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${i}.cpp")
    # Rewritten only when its list changes, so a configure run does not rebuild the batch.
    file(CONFIGURE OUTPUT "${file}" CONTENT "// Unity batch ${i} of ${target}\n${content}" @ONLY)
    target_sources(${target} PRIVATE "${file}")
    math(EXPR i "${i} + 1")
  endforeach()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# The program's libraries are shared objects: a change in one library relinks that library alone, not
# every test program and benchmark that links it (programs do not depend on the shared objects' files,
# CMAKE_LINK_DEPENDS_NO_SHARED), and each test program links in a moment. The objects are the same
# either way (every target compiles position independent, as Qt asks). The fuzz build keeps static
# libraries: libFuzzer's coverage counters are set up per program.
if(KORVINAX_FUZZ)
  set(KORVINAX_LIBRARY_TYPE STATIC)
else()
  set(KORVINAX_LIBRARY_TYPE SHARED)
  set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
endif()

# A program that calls into what one of our libraries links privately (sqlite3, exiv2, libtiff: the tests
# make their fixtures with them) links it too, as it did when the library was static: at the end of the
# library's folder (when its links are known, and where its imported targets are seen) the private links
# are passed on for linking only.
function(_korvinax_pass_on_links target)
  get_target_property(links ${target} LINK_LIBRARIES)
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  foreach(link IN LISTS links)
    if(link AND NOT link MATCHES "^(\\$<|::@)|NOTFOUND$" AND NOT link IN_LIST interface)
      target_link_libraries(${target} INTERFACE "$<LINK_ONLY:${link}>")
    endif()
  endforeach()
endfunction()

# mold links the test programs and the program in a fraction of the time of the default linker.
find_program(KORVINAX_MOLD mold)

# moc through a cache of its outputs that leaves out the compiler's own include folders
# (cmake/MocZwischenspeicher.sh.in): a fresh clone then runs moc only for headers it has not seen.
get_target_property(KORVINAX_REAL_MOC Qt6::moc IMPORTED_LOCATION)
list(JOIN CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES " " KORVINAX_MOC_IMPLICIT_INCLUDES)
configure_file(${CMAKE_CURRENT_LIST_DIR}/MocZwischenspeicher.sh.in ${PROJECT_BINARY_DIR}/moc-zwischenspeicher.sh
  @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

function(korvinax_setup_target target)
  set_property(TARGET ${target} PROPERTY AUTOMOC_EXECUTABLE ${PROJECT_BINARY_DIR}/moc-zwischenspeicher.sh)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
  if(KORVINAX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(KORVINAX_SANITIZE_FLAGS)
    target_compile_options(${target} PRIVATE ${KORVINAX_SANITIZE_FLAGS})
    target_link_options(${target} PRIVATE ${KORVINAX_SANITIZE_LINK_FLAGS})
  endif()
  if(KORVINAX_DEBUG_FLAGS)
    target_compile_options(${target} PRIVATE ${KORVINAX_DEBUG_FLAGS})
  endif()
  if(KORVINAX_MOLD)
    target_link_options(${target} PRIVATE -fuse-ld=mold)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _korvinax_pass_on_links [[${target}]])")
  endif()
  if(KORVINAX_UNITY)
    # GCC takes every file a batch includes for a header, and a test fixture in an anonymous namespace
    # then looks like a header's type deriving from a file-local one.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    # At the end of the calling folder, when every target_sources block has been read.
    # (a deferred call reads its arguments when it runs, hence the evaluation now).
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _korvinax_unity_batches [[${target}]])")
  endif()
endfunction()

# Precompiled Qt headers: only for targets that include Qt anyway. One header is compiled per build
# folder and every target reuses it: a compiled header is about 160 MB, one per target filled the disk
# of a fresh CI clone. All targets compile with the same flags (korvinax_setup_target, Qt's -fPIC);
# the defines they add (QT_WIDGETS_LIB, test folders) do not reach the Qt Core headers. Should a
# target ever differ, -Winvalid-pch (which CMake passes with every compiled header) says so.
add_library(korvinax_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/korvinax_pch.cpp)
korvinax_setup_target(korvinax_pch)
target_link_libraries(korvinax_pch PRIVATE Qt6::Core)
target_precompile_headers(korvinax_pch PRIVATE ${KORVINAX_QT_PCH})

# Clang's compiled header differs from clone to clone (it holds its build folder's path), so the compiler
# cache is given a checksum of what it is made of instead (cmake/PchSumme.cmake; build.sh turns on
# CCACHE_PCH_EXTSUM): a fresh clone then finds its objects in the cache as a GCC build does.
# The compiled header is named to the compiler driver by its header ("-include", as for GCC: the driver
# takes the ".pch" beside it), not through -Xclang as CMake does for clang, so the cache sees a path it
# can make relative to the clone.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include <PCH_HEADER>)
  set(_pch_dir "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/korvinax_pch.dir")
  set(_pch_std "${CMAKE_CXX${CMAKE_CXX_STANDARD}_STANDARD_COMPILE_OPTION}")
  if(CMAKE_CXX_EXTENSIONS)
    set(_pch_std "${CMAKE_CXX${CMAKE_CXX_STANDARD}_EXTENSION_COMPILE_OPTION}")
  endif()
  string(TOUPPER "${CMAKE_BUILD_TYPE}" _pch_typ)
  separate_arguments(_pch_flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${_pch_typ}} ${_pch_std} -fPIC")
  list(JOIN _pch_flags "|" _pch_flags)
  set(_pch_opts "$<TARGET_PROPERTY:korvinax_pch,COMPILE_OPTIONS>")
  set(_pch_defs "$<TARGET_PROPERTY:korvinax_pch,COMPILE_DEFINITIONS>")
  set(_pch_incs "$<TARGET_PROPERTY:korvinax_pch,INCLUDE_DIRECTORIES>")
  string(CONCAT _pch_alle "${_pch_flags}" "$<$<BOOL:${_pch_opts}>:|$<JOIN:${_pch_opts},|>>"
         "$<$<BOOL:${_pch_defs}>:|-D$<JOIN:${_pch_defs},|-D>>" "$<$<BOOL:${_pch_incs}>:|-I$<JOIN:${_pch_incs},|-I>>")
  add_custom_command(
    OUTPUT "${_pch_dir}/cmake_pch.hxx.pch.sum"
    COMMAND "${CMAKE_COMMAND}" "-DCOMPILER=${CMAKE_CXX_COMPILER}" "-DPCH=${_pch_dir}/cmake_pch.hxx.pch"
            "-DHEADER=${_pch_dir}/cmake_pch.hxx" "-DQUELLE=${PROJECT_SOURCE_DIR}" "-DBAU=${PROJECT_BINARY_DIR}"
            "-DOPTIONEN=${_pch_alle}" -P "${CMAKE_CURRENT_LIST_DIR}/PchSumme.cmake"
    DEPENDS "${_pch_dir}/cmake_pch.hxx.pch" "${CMAKE_CURRENT_LIST_DIR}/PchSumme.cmake"
    VERBATIM)
  add_custom_target(korvinax_pch_summe DEPENDS "${_pch_dir}/cmake_pch.hxx.pch.sum")
  add_dependencies(korvinax_pch_summe korvinax_pch)
endif()

function(korvinax_qt_pch target)
  target_precompile_headers(${target} REUSE_FROM korvinax_pch)
  if(TARGET korvinax_pch_summe)
    add_dependencies(${target} korvinax_pch_summe)
  endif()
endfunction()

# Test programs compile without optimisation in every build: their time goes into the code they test,
# which keeps its build type's flags, while optimising the tests' own code (Google Test's macros expand
# to large functions) cost most of a build: under the sanitizers a batch of tests took four to ten
# times as long at -O1 as at -O0. The last -O option wins, so this comes after the sanitizer flags.
# Such a target does not reuse the precompiled header (it was compiled optimised, and -Winvalid-pch
# would refuse it); its batches parse few enough Qt headers that it did not pay for itself there.
function(korvinax_test_code target)
  target_compile_options(${target} PRIVATE -O0)
endfunction()
