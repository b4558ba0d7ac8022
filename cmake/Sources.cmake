# The one place that says which files are the engine and which are windows.
# The main build and the fuzz build both include it, so a new engine file
# reaches both. QUIRLON_ROOT is the project's root folder.
#
# Window classes and their layouts live in src/gui/. Everything else under
# src/ except the program entry is engine and must build with QtCore,
# QtNetwork and QtSql alone.
set(QUIRLON_WINDOW_FILES_REGEX "/src/gui/[^/]*$")

file(GLOB_RECURSE QUIRLON_ENGINE_SOURCES CONFIGURE_DEPENDS
  ${QUIRLON_ROOT}/src/*.cpp ${QUIRLON_ROOT}/src/*.h)
list(FILTER QUIRLON_ENGINE_SOURCES EXCLUDE REGEX "/src/app/main\\.cpp$")
list(FILTER QUIRLON_ENGINE_SOURCES EXCLUDE REGEX "${QUIRLON_WINDOW_FILES_REGEX}")

file(GLOB QUIRLON_WINDOW_SOURCES CONFIGURE_DEPENDS
  ${QUIRLON_ROOT}/src/gui/*.cpp ${QUIRLON_ROOT}/src/gui/*.h ${QUIRLON_ROOT}/src/gui/*.ui)

# The firewall: Qt's include root is on the engine's path through QtCore, so
# "#include <QtWidgets/...>" would compile there and only fail to link much
# later. Refuse it at configure time, naming the file.
function(quirlon_check_engine_includes)
  foreach(source ${QUIRLON_ENGINE_SOURCES})
    file(STRINGS ${source} hits REGEX "^[ \t]*#[ \t]*include[ \t]*(<(QtWidgets|QtGui|QWidget|QApplication|QGuiApplication|QClipboard|QDialog|QMainWindow|QMessageBox|QFileDialog)|\"gui/)")
    if(hits)
      message(FATAL_ERROR "Engine file ${source} includes a window header: ${hits}")
    endif()
  endforeach()
endfunction()

function(quirlon_check_engine_links target)
  get_target_property(links ${target} LINK_LIBRARIES)
  foreach(lib ${links})
    if(lib MATCHES "Widgets|Qt6::Gui")
      message(FATAL_ERROR "${target} links ${lib}; the engine links QtCore, QtNetwork and QtSql only")
    endif()
  endforeach()
endfunction()
