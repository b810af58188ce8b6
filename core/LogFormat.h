// LogFormat: fills the "{}" placeholders of a log message.
//
// Log lines are written as "Creating window: {}x{} \"{}\"" with the values placed in order; "{:.1f}"
// gives a fixed number of decimals. The finished text is what reaches Logger::Log, so a value that
// itself contains "{}" or "%" is never read as a placeholder.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace LogFormatDetail {

// Writes one value according to a placeholder's spec (the text between ':' and '}', may be empty).
template <typename T>
void WriteValue(std::ostringstream& out, std::string_view spec, const T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        if (spec.size() >= 3 && spec[0] == '.' && spec.back() == 'f') {
            out.setf(std::ios::fixed, std::ios::floatfield);
            out.precision(std::stoi(std::string(spec.substr(1, spec.size() - 2))));
            out << value;
            out.unsetf(std::ios::floatfield);
            out.precision(6);
            return;
        }
        out << value;
    } else if constexpr (std::is_same_v<T, bool>) {
        out << (value ? "true" : "false");
    } else if constexpr (std::is_same_v<T, unsigned char> || std::is_same_v<T, signed char>) {
        out << static_cast<int>(value);
    } else {
        out << value;
    }
}

inline void FormatRest(std::ostringstream& out, std::string_view fmt) { out << fmt; }

template <typename T, typename... Rest>
void FormatRest(std::ostringstream& out, std::string_view fmt, const T& value, const Rest&... rest) {
    const size_t open = fmt.find('{');
    if (open == std::string_view::npos) {
        out << fmt;
        return;
    }
    const size_t close = fmt.find('}', open);
    if (close == std::string_view::npos) {
        out << fmt;
        return;
    }
    out << fmt.substr(0, open);
    std::string_view spec = fmt.substr(open + 1, close - open - 1);
    if (!spec.empty() && spec[0] == ':') spec.remove_prefix(1);
    WriteValue(out, spec, value);
    FormatRest(out, fmt.substr(close + 1), rest...);
}

} // namespace LogFormatDetail

// LogFormat("Loaded {} materials", 41) -> "Loaded 41 materials".
template <typename... Args>
std::string LogFormat(std::string_view fmt, const Args&... args) {
    std::ostringstream out;
    LogFormatDetail::FormatRest(out, fmt, args...);
    return out.str();
}
