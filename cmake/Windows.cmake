# The Windows program ships as two self-contained executables: no MinGW DLLs, and Qt linked
# statically with the plug-ins it needs built in.

# A static Qt links its default plug-ins only (for Gui: the Windows platform and the image
# formats, ICO among them). Tests run on the offscreen platform instead.
function(vellora_import_test_plugins target)
    if(VELLORA_STATIC_QT)
        qt5_import_plugins(${target} INCLUDE Qt5::QOffscreenIntegrationPlugin)
    endif()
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
