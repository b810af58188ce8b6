/*
 * Records the texture calls the UI texture seam makes into one file-wide State. Install resets
 * that state and points UiTextures' lookup at Lookup, which maps each entry point name to a local
 * recorder unless it is the withheld name. Every recorder increments calls; BindTexture resets the
 * pending filters, so an upload records only the filters set since the last bind. Uninstall only
 * unhooks the lookup, so the records remain readable until the next Install.
 */
#include "tests/support/FakeGl.h"

#include "ui/UiTextures.h"

#include <cstring>

namespace {

FakeGl::State g_State;

constexpr unsigned int kMinFilter = 0x2801;
constexpr unsigned int kMagFilter = 0x2800;
constexpr unsigned int kMaxTextureSize = 0x0D33;

void GenTextures(int count, unsigned int* names) {
    ++g_State.calls;
    for (int i = 0; i < count; ++i) {
        // Names only count upward, and a deleted name is never handed out again.
        names[i] = g_State.nextName++;
        g_State.generated.push_back(names[i]);
    }
}

void BindTexture(unsigned int, unsigned int texture) {
    ++g_State.calls;
    g_State.bound = texture;
    // Filters set before this bind are dropped.
    g_State.pendingMin = g_State.pendingMag = 0;
}

void TexImage2D(unsigned int, int, int, int width, int height, int, unsigned int, unsigned int, const void*) {
    ++g_State.calls;
    g_State.uploads.push_back({g_State.bound, width, height, g_State.pendingMin, g_State.pendingMag});
}

void TexParameteri(unsigned int, unsigned int name, int value) {
    ++g_State.calls;
    if (name == kMinFilter) g_State.pendingMin = value;
    if (name == kMagFilter) g_State.pendingMag = value;
}

void DeleteTextures(int count, const unsigned int* names) {
    ++g_State.calls;
    for (int i = 0; i < count; ++i) g_State.deleted.push_back(names[i]);
}

void GetIntegerv(unsigned int name, int* values) {
    ++g_State.calls;
    // Any other query leaves values untouched.
    if (name == kMaxTextureSize) values[0] = g_State.maxTextureSize;
}

template <typename Fn>
UiTextures::ProcAddress Address(Fn fn) {
    return reinterpret_cast<UiTextures::ProcAddress>(fn);
}

UiTextures::ProcAddress Lookup(const char* name) {
    // Checked first, so a withheld entry point resolves to null even though the fake implements
    // it.
    if (g_State.withheld == name) return nullptr;
    if (std::strcmp(name, "glGenTextures") == 0) return Address(&GenTextures);
    if (std::strcmp(name, "glBindTexture") == 0) return Address(&BindTexture);
    if (std::strcmp(name, "glTexImage2D") == 0) return Address(&TexImage2D);
    if (std::strcmp(name, "glTexParameteri") == 0) return Address(&TexParameteri);
    if (std::strcmp(name, "glDeleteTextures") == 0) return Address(&DeleteTextures);
    if (std::strcmp(name, "glGetIntegerv") == 0) return Address(&GetIntegerv);
    return nullptr;
}

} // namespace

namespace FakeGl {

State& Install() {
    g_State = State{};
    UiTextures::SetProcLookup(&Lookup);  // every installation makes the modules fetch afresh
    return g_State;
}

State& Get() {
    return g_State;
}

void Uninstall() {
    UiTextures::SetProcLookup(nullptr);
}

// Returns the earliest upload of the name, so a later re-upload of the same name is not seen.
const Upload* FindUpload(unsigned int texture) {
    for (const Upload& upload : g_State.uploads) {
        if (upload.texture == texture) return &upload;
    }
    return nullptr;
}

} // namespace FakeGl
