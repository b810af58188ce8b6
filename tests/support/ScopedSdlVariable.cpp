/*
 * Replaces one variable in SDL's environment copy with a test's value, or removes it, and puts the
 * earlier value or its absence back on destruction.
 */
#include "tests/support/ScopedSdlVariable.h"

#include <SDL3/SDL_stdinc.h>

#include <utility>

namespace {

void Apply(const std::string& name, const std::optional<std::string>& value) {
    if (value) SDL_SetEnvironmentVariable(SDL_GetEnvironment(), name.c_str(), value->c_str(), true);
    else SDL_UnsetEnvironmentVariable(SDL_GetEnvironment(), name.c_str());
}

} // namespace

ScopedSdlVariable::ScopedSdlVariable(std::string name, const std::optional<std::string>& value)
    : m_Name(std::move(name)) {
    // A null result means unset, leaving m_Previous empty so the destructor unsets it again.
    if (const char* previous = SDL_GetEnvironmentVariable(SDL_GetEnvironment(), m_Name.c_str())) m_Previous = previous;
    Apply(m_Name, value);
}

ScopedSdlVariable::~ScopedSdlVariable() {
    Apply(m_Name, m_Previous);
}
