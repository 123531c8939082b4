# The Windows program ships as two self-contained executables: no MinGW DLLs, and Qt linked
# statically with the plug-ins it needs built in.

# A static Qt links its default plug-ins only (for Gui: the Windows platform and the image
# formats, ICO among them). Tests run on the offscreen platform instead.
function(vellora_import_test_plugins target)
    if(VELLORA_STATIC_QT)
        qt5_import_plugins(${target} INCLUDE Qt5::QOffscreenIntegrationPlugin)
    endif()
endfunction()

# Explorer shows a program's icon and, under Properties → 详细信息, its version information from the
# program's own resources; `description` is the Chinese one-line description shown there (and by
# the task manager).
function(vellora_add_version_resource target description)
    if(NOT WIN32)
        return()
    endif()
    set(VELLORA_RC_FILE_NAME ${target}.exe)
    set(VELLORA_RC_INTERNAL_NAME ${target})
    set(VELLORA_RC_DESCRIPTION "${description}")
    set(VELLORA_RC_ICON ${PROJECT_SOURCE_DIR}/iconres/vellora.ico)
    # The copyright line of our licence, so the two never disagree.
    file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE VELLORA_RC_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/versioninfo.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    # configure_file() tracks the template, not the icon it names.
    set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc APPEND PROPERTY OBJECT_DEPENDS ${VELLORA_RC_ICON})
endfunction()

if(NOT WIN32)
    return()
endif()

if(MINGW)
    add_link_options(-static)
endif()

get_target_property(_vellora_qt_core_type Qt5::Core TYPE)
if(_vellora_qt_core_type STREQUAL "STATIC_LIBRARY")
    set(VELLORA_STATIC_QT ON)
endif()

# Unix paths baked into tests name the same files through wine's Z: drive.
if(CMAKE_CROSSCOMPILING)
    set(VELLORA_TEST_PATH_PREFIX "Z:")
endif()
