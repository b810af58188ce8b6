// Platform services on Windows.
#include "core/platform/Platform.h"

#include "core/LogFormat.h"
#include "core/Logger.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdint>

namespace Platform {

namespace {

// The shell's "open" verb on a file with optional parameters; `shown` names the request in the
// log. ShellExecuteA reports success with a value above 32.
bool ShellOpen(const char* file, const char* parameters, const std::string& shown) {
    // Some shell extensions are COM objects, so the shell wants COM on the calling thread; when
    // the thread already has it in another mode the call fails harmlessly and is not undone.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const auto result = reinterpret_cast<std::intptr_t>(
        ShellExecuteA(nullptr, "open", file, parameters, nullptr, SW_SHOWNORMAL));
    if (SUCCEEDED(com)) CoUninitialize();
    if (result > 32) return true;
    Logger::Log(LogLevel::WARN, LogFormat("Platform: cannot open {} (shell error {})", shown, result));
    return false;
}

// The UTF-8 path in UTF-16 for the wide calls; empty when it is empty or not UTF-8.
std::wstring WidePath(const std::string& path) {
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), wide.data(), length);
    return wide;
}

} // namespace

void EnableConsoleColors() {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == INVALID_HANDLE_VALUE) return;
    DWORD mode = 0;
    if (GetConsoleMode(out, &mode)) {  // fails without a console (a started GUI program, a pipe)
        SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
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

std::FILE* OpenFileForReading(const std::string& path) {
    const std::wstring wide = WidePath(path);
    if (wide.empty()) return nullptr;  // empty, or not UTF-8
    return _wfopen(wide.c_str(), L"rb");
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    const std::wstring target = WidePath(path);
    if (target.empty()) return false;
    const std::wstring temporary = target + L".tmp";
    HANDLE file = AtomicWriteStepFails(AtomicWriteStep::Open)
                      ? INVALID_HANDLE_VALUE
                      : CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool written = !AtomicWriteStepFails(AtomicWriteStep::Write);
    for (std::size_t done = 0; written && done < bytes.size();) {
        const std::size_t chunk = bytes.size() - done < 0x40000000u ? bytes.size() - done : 0x40000000u;
        DWORD count = 0;
        written = WriteFile(file, bytes.data() + done, static_cast<DWORD>(chunk), &count, nullptr) && count > 0;
        done += count;
    }
    // Without the flush a crash soon after the move could leave the new name on an empty file.
    if (written) written = !AtomicWriteStepFails(AtomicWriteStep::Sync) && (AtomicWriteSyncSkipped() || FlushFileBuffers(file));
    if (!CloseHandle(file)) written = false;
    if (written) {
        written = !AtomicWriteStepFails(AtomicWriteStep::Rename) &&
                  MoveFileExW(temporary.c_str(), target.c_str(),
                              MOVEFILE_REPLACE_EXISTING | (AtomicWriteSyncSkipped() ? 0 : MOVEFILE_WRITE_THROUGH));
    }
    if (!written) DeleteFileW(temporary.c_str());
    return written;
}

bool OpenWithDesktop(const std::string& path) {
    const std::string absolute = NativeAbsolutePath(path);
    return ShellOpen(absolute.c_str(), nullptr, absolute);
}

bool ShowInFileManager(const std::string& path) {
    const std::string parameters = ExplorerSelectArguments(path);
    return ShellOpen("explorer.exe", parameters.c_str(), parameters);
}

} // namespace Platform
