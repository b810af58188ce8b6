# Warnings, sanitizers and the compiler cache for our own targets.

find_program(ORVANE_CCACHE ccache)
if(ORVANE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    # CCACHE_BASEDIR / CCACHE_NOHASHDIR (set by the scripts) let a fresh clone elsewhere hit the cache.
    set(CMAKE_C_COMPILER_LAUNCHER "${ORVANE_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${ORVANE_CCACHE}")
endif()

if(ORVANE_SANITIZE STREQUAL "address")
    # float-cast-overflow is not part of "undefined": a float beyond the int range cast to int
    # (a broken setting, a far-away column) must be caught as well.
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined,float-cast-overflow)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
elseif(ORVANE_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT ORVANE_SANITIZE STREQUAL "")
    message(FATAL_ERROR "ORVANE_SANITIZE must be empty, 'address' or 'thread'")
endif()

# Applied to our own libraries and programs only; third-party sources keep their own settings.
function(orvane_target_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
            -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wformat=2)
        if(ORVANE_WERROR)
            target_compile_options(${target} PRIVATE -Werror)
        endif()
        if(ORVANE_SANITIZE)
            # Sanitizer instrumentation makes GCC 12 report false "maybe uninitialized" in the
            # standard library (std::regex, std::function).
            target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
        endif()
    endif()
endfunction()

# One static library per source folder.
function(orvane_add_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    orvane_target_warnings(${name})
endfunction()

# <windows.h>, which library headers pull in on Windows, defines macros named min, max and ERROR
# (wingdi.h) that collide with std::min and LogLevel::ERROR. The game draws nothing through GDI.
if(WIN32)
    add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX NOGDI)
endif()
