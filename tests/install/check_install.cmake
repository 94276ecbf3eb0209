# Stages the install into a fresh prefix and checks what a desktop needs to find the program:
# the binary, a valid launcher entry and the icon in both sizes.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DPREFIX=... -P check_install.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(entry "${PREFIX}/share/applications/varnelo.desktop")
foreach(path "${PREFIX}/bin/varnelo" "${entry}"
        "${PREFIX}/share/icons/hicolor/16x16/apps/varnelo.png"
        "${PREFIX}/share/icons/hicolor/32x32/apps/varnelo.png")
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
execute_process(COMMAND test -x "${PREFIX}/bin/varnelo" RESULT_VARIABLE executable)
if(NOT executable EQUAL 0)
    message(FATAL_ERROR "the installed program is not executable")
endif()

# The launcher shows the main window's icon: the installed PNGs are the icon's two images.
foreach(size 16 32)
    file(SHA256 "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/varnelo.png" installed)
    file(SHA256 "${SOURCE_DIR}/assets/varnelo-${size}.png" drawn)
    if(NOT installed STREQUAL drawn)
        message(FATAL_ERROR "the ${size}x${size} icon is not the program's")
    endif()
endforeach()

file(STRINGS "${entry}" lines)
foreach(expected "Name=Varnelo" "Exec=varnelo" "Icon=varnelo" "Categories=Education;Physics;")
    list(FIND lines "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the launcher entry lacks ${expected}")
    endif()
endforeach()
execute_process(COMMAND desktop-file-validate "${entry}" RESULT_VARIABLE valid
                OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT valid EQUAL 0 OR NOT said STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${said}")
endif()
message(STATUS "installed and valid under ${PREFIX}")
