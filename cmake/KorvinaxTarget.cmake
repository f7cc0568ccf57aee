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

function(korvinax_setup_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
  if(KORVINAX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(KORVINAX_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# Precompiled Qt headers: only for targets that include Qt anyway.
function(korvinax_qt_pch target)
  target_precompile_headers(${target} PRIVATE ${KORVINAX_QT_PCH})
endfunction()
