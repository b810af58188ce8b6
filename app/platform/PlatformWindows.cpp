// Platform services on Windows.
#include "app/platform/Platform.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace Platform {

void EnableConsoleColors() {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    // Without a standard output handle the console is left as it is.
    if (out == INVALID_HANDLE_VALUE) return;
    DWORD mode = 0;
    // GetConsoleMode fails when output goes to a file or pipe, and the mode is then left alone;
    // the new flag is OR-ed in, keeping the existing mode bits.
    if (GetConsoleMode(out, &mode)) {
        SetConsoleMode(out, mode | 0x0004 /* ENABLE_VIRTUAL_TERMINAL_PROCESSING */);
    }
}

std::tm LocalTime(std::time_t time) {
    std::tm result{};
    localtime_s(&result, &time);
    return result;
}

std::string ProjectRootFolder() {
    return "C:/Orvane/";
}

} // namespace Platform
