# Third-party libraries: SDL3 and Dear ImGui come from the set-up script's cache,
# the rest from the system's packages.

set(ORVANE_DEPS_DIR "$ENV{HOME}/.cache/orvane-deps" CACHE PATH "Folder the set-up script built SDL3 and unpacked Dear ImGui into")
if(DEFINED ENV{ORVANE_CACHE})
    set(ORVANE_DEPS_DIR "$ENV{ORVANE_CACHE}" CACHE PATH "" FORCE)
endif()
if(NOT SDL3_DIR AND EXISTS "${ORVANE_DEPS_DIR}/sdl3/install/lib/cmake/SDL3")
    set(SDL3_DIR "${ORVANE_DEPS_DIR}/sdl3/install/lib/cmake/SDL3")
endif()
set(ORVANE_IMGUI_DIR "${ORVANE_DEPS_DIR}/imgui/src" CACHE PATH "Dear ImGui source folder")

find_package(SDL3 3.2 REQUIRED CONFIG COMPONENTS SDL3-shared)
find_package(nlohmann_json 3.11 REQUIRED)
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
find_path(ORVANE_STB_INCLUDE stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(stb INTERFACE)
target_include_directories(stb SYSTEM INTERFACE ${ORVANE_STB_INCLUDE})

# The running binary finds libSDL3 through its run path into the cache.
set(CMAKE_BUILD_RPATH "${SDL3_DIR}/../..")
