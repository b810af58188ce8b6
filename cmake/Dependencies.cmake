# Third-party libraries: SDL3 and Dear ImGui come from the set-up script's cache,
# the rest from the system's packages. A Windows build (cmake/MingwToolchain.cmake) takes the
# cache's cross-built SDL3 and the host's header-only libraries.

set(ORVANE_DEPS_DIR "$ENV{HOME}/.cache/orvane-deps" CACHE PATH "Folder the set-up script built SDL3 and unpacked Dear ImGui into")
if(DEFINED ENV{ORVANE_CACHE})
    set(ORVANE_DEPS_DIR "$ENV{ORVANE_CACHE}" CACHE PATH "" FORCE)
endif()
if(WIN32)
    set(ORVANE_SDL3_CACHE "${ORVANE_DEPS_DIR}/sdl3-windows/install")
else()
    set(ORVANE_SDL3_CACHE "${ORVANE_DEPS_DIR}/sdl3/install")
endif()
if(NOT SDL3_DIR AND EXISTS "${ORVANE_SDL3_CACHE}/lib/cmake/SDL3")
    set(SDL3_DIR "${ORVANE_SDL3_CACHE}/lib/cmake/SDL3")
endif()

# Header-only libraries are the same for every target, so a cross build reads the host's copies;
# the find calls must then look outside the MinGW tree.
if(CMAKE_CROSSCOMPILING)
    set(ORVANE_HOST_PACKAGE PATHS /usr/share/cmake NO_CMAKE_FIND_ROOT_PATH)
    set(ORVANE_HOST_HEADERS PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
endif()
set(ORVANE_IMGUI_DIR "${ORVANE_DEPS_DIR}/imgui/src" CACHE PATH "Dear ImGui source folder")

find_package(SDL3 3.2 REQUIRED CONFIG COMPONENTS SDL3-shared)
find_package(nlohmann_json 3.11 REQUIRED ${ORVANE_HOST_PACKAGE})
if(CMAKE_CROSSCOMPILING)
    # Its target names the host's /usr/include, where the C library's headers would shadow the
    # MinGW ones; a folder holding only nlohmann/ takes its place.
    get_target_property(ORVANE_JSON_INCLUDE nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES)
    list(GET ORVANE_JSON_INCLUDE 0 ORVANE_JSON_INCLUDE)
    file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/host-headers")
    file(CREATE_LINK "${ORVANE_JSON_INCLUDE}/nlohmann" "${PROJECT_BINARY_DIR}/host-headers/nlohmann" SYMBOLIC)
    set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${PROJECT_BINARY_DIR}/host-headers")
endif()
find_package(OpenGL REQUIRED COMPONENTS OpenGL)

if(NOT EXISTS "${ORVANE_IMGUI_DIR}/imgui.h")
    message(FATAL_ERROR "Dear ImGui not found in ${ORVANE_IMGUI_DIR}: run scripts/setup.sh first")
endif()

# Dear ImGui: core plus the SDL3 platform and OpenGL3 renderer back ends, one static library.
add_library(imgui STATIC
    ${ORVANE_IMGUI_DIR}/imgui.cpp
    ${ORVANE_IMGUI_DIR}/imgui_draw.cpp
    ${ORVANE_IMGUI_DIR}/imgui_tables.cpp
    ${ORVANE_IMGUI_DIR}/imgui_widgets.cpp
    ${ORVANE_IMGUI_DIR}/imgui_demo.cpp
    ${ORVANE_IMGUI_DIR}/backends/imgui_impl_sdl3.cpp
    ${ORVANE_IMGUI_DIR}/backends/imgui_impl_opengl3.cpp)
target_include_directories(imgui SYSTEM PUBLIC ${ORVANE_IMGUI_DIR} ${ORVANE_IMGUI_DIR}/backends)
target_link_libraries(imgui PUBLIC SDL3::SDL3)

# stb: Debian's headers; the implementations are compiled once, in app/StbImplementation.cpp.
find_path(ORVANE_STB_INCLUDE stb_image.h PATH_SUFFIXES stb REQUIRED ${ORVANE_HOST_HEADERS})
add_library(stb INTERFACE)
target_include_directories(stb SYSTEM INTERFACE ${ORVANE_STB_INCLUDE})

# The running binary finds libSDL3 through its run path into the cache; on Windows SDL3.dll is
# copied beside each program instead (orvane_copy_runtime_dlls).
set(CMAKE_BUILD_RPATH "${SDL3_DIR}/../..")

# Windows looks for a program's DLLs in its own folder first: copy SDL3.dll beside each program
# that the build runs.
function(orvane_copy_runtime_dlls target)
    if(WIN32)
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_RUNTIME_DLLS:${target}> $<TARGET_FILE_DIR:${target}>
            COMMAND_EXPAND_LISTS)
    endif()
endfunction()
