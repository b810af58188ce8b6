// Screenshot requests: where the screenshot key saves its picture.
#pragma once

#include <ctime>
#include <string>

namespace Screenshot {

constexpr const char* kFolder = "screenshots";

// "screenshots/screenshot_YYYYMMDD_HHMMSS.png" for the given local time.
std::string PathFor(const std::tm& localTime);

// Creates the screenshot folder and returns the path for the current local time, or an empty
// string (after logging why) when the folder cannot be created.
std::string RequestPath();

} // namespace Screenshot
