# One static library and QML module per part of the interface: the shell ("Restaurante"), the
# application's start ("Restaurante.App") and one per screen ("Restaurante.<Screen>").

# Every module's files land under one directory so the QML tools find them by their URIs.
set(QT_QML_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/qml)

# restaurante_add_qml_module(<target> URI <uri> [SOURCES ...] [QML_FILES ...] [SINGLETONS ...]
#                            [DEPENDENCIES <uri>...] [LINKS <target>...])
# SINGLETONS are QML files of QML_FILES that are singletons. DEPENDENCIES are the modules whose
# types this module's QML uses (the shell and Qt Quick are always there); LINKS the libraries
# its C++ uses.
function(restaurante_add_qml_module target)
    cmake_parse_arguments(ARG "" "URI" "SOURCES;QML_FILES;SINGLETONS;DEPENDENCIES;LINKS" ${ARGN})
    foreach(file IN LISTS ARG_SINGLETONS)
        set_source_files_properties(${file} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
    endforeach()
    set(dependencies QtQuick)
    set(links ${ARG_LINKS})
    if(NOT ARG_URI STREQUAL "Restaurante")
        list(APPEND dependencies Restaurante)
        list(APPEND links restaurante_shell)
    endif()
    qt_add_library(${target} STATIC)
    qt_add_qml_module(${target}
        URI ${ARG_URI}
        VERSION 1.0
        DEPENDENCIES ${dependencies} ${ARG_DEPENDENCIES}
        SOURCES ${ARG_SOURCES}
        QML_FILES ${ARG_QML_FILES})
    # The generated type registration includes each header by its bare name.
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${links}
        QCoro6::Core Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2 Qt6::Concurrent)
    string(REPLACE "." "_" plugin_class "${ARG_URI}")
    set_property(GLOBAL APPEND PROPERTY RESTAURANTE_QML_PLUGIN_TARGETS ${target}plugin)
    set_property(GLOBAL APPEND PROPERTY RESTAURANTE_QML_PLUGIN_CLASSES ${plugin_class}Plugin)
endfunction()

# After every module: one object library that links all the static plugins and imports them,
# so a program linking it can load any of the modules.
function(restaurante_finish_qml_plugins)
    get_property(targets GLOBAL PROPERTY RESTAURANTE_QML_PLUGIN_TARGETS)
    get_property(classes GLOBAL PROPERTY RESTAURANTE_QML_PLUGIN_CLASSES)
    set(imports "#include <QtQml/qqmlextensionplugin.h>\n\n")
    foreach(class IN LISTS classes)
        string(APPEND imports "Q_IMPORT_QML_PLUGIN(${class})\n")
    endforeach()
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/qml_plugins.cpp CONTENT "${imports}")
    add_library(restaurante_qml_plugins OBJECT ${PROJECT_BINARY_DIR}/qml_plugins.cpp)
    target_link_libraries(restaurante_qml_plugins PUBLIC ${targets} Qt6::Qml)
endfunction()
