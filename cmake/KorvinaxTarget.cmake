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
set(KORVINAX_SANITIZE_FLAGS)
set(KORVINAX_SANITIZE_LINK_FLAGS)
if(KORVINAX_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(KORVINAX_SANITIZE_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                              -fno-omit-frame-pointer)
  set(KORVINAX_SANITIZE_LINK_FLAGS -fsanitize=address,undefined)
elseif(KORVINAX_SANITIZE STREQUAL "thread")
  set(KORVINAX_SANITIZE_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
  set(KORVINAX_SANITIZE_LINK_FLAGS -fsanitize=thread)
elseif(KORVINAX_SANITIZE)
  set(KORVINAX_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  set(KORVINAX_SANITIZE_LINK_FLAGS -fsanitize=address,undefined)
endif()

function(korvinax_setup_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
  if(KORVINAX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(KORVINAX_SANITIZE_FLAGS)
    target_compile_options(${target} PRIVATE ${KORVINAX_SANITIZE_FLAGS})
    target_link_options(${target} PRIVATE ${KORVINAX_SANITIZE_LINK_FLAGS})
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

function(korvinax_qt_pch target)
  target_precompile_headers(${target} REUSE_FROM korvinax_pch)
endfunction()
