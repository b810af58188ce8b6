// ScopedSdlVariable: sets or removes one variable of SDL's environment for its lifetime.
//
// SDL reads the environment (HOME, XDG_DATA_HOME, ...) from its own copy, taken on first use, so
// a test that wants SDL to see another value changes that copy; the old value comes back after.
#pragma once

#include <optional>
#include <string>

class ScopedSdlVariable {
public:
    // A value of std::nullopt removes the variable.
    ScopedSdlVariable(std::string name, const std::optional<std::string>& value);
    ~ScopedSdlVariable();
    ScopedSdlVariable(const ScopedSdlVariable&) = delete;
    ScopedSdlVariable& operator=(const ScopedSdlVariable&) = delete;

private:
    std::string m_Name;                     // the variable
    std::optional<std::string> m_Previous;  // its value before, none when it was not set
};
