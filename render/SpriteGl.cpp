// SpriteGl: the shared table of the sprites' own entry points.
#include "render/SpriteGl.h"

namespace {

template <typename Fn>
void Resolve(Fn& slot, const char* name) {
    // Only an empty slot is looked up, so an entry point once found is kept, and an empty one is
    // tried again on the next Get.
    if (!slot) slot = GlGetProc<Fn>(name);
}

} // namespace

const SpriteGl& SpriteGl::Get() {
    // A function-local static: one table shared by every caller, made on the first Get.
    static SpriteGl table;
    static bool complete = false;  // every entry point found: no more look-ups
    if (complete) return table;
    Resolve(table.genTextures, "glGenTextures");
    Resolve(table.deleteTextures, "glDeleteTextures");
    Resolve(table.bindTexture, "glBindTexture");
    Resolve(table.texParameteri, "glTexParameteri");
    Resolve(table.texImage2D, "glTexImage2D");
    Resolve(table.texSubImage2D, "glTexSubImage2D");
    Resolve(table.activeTexture, "glActiveTexture");
    Resolve(table.enable, "glEnable");
    Resolve(table.disable, "glDisable");
    Resolve(table.blendFunc, "glBlendFunc");
    Resolve(table.drawArrays, "glDrawArrays");
    Resolve(table.getIntegerv, "glGetIntegerv");
    Resolve(table.getError, "glGetError");
    // complete becomes true only when all 13 pointers are non-null; until then every Get repeats
    // the look-ups for the ones still missing.
    complete = table.genTextures && table.deleteTextures && table.bindTexture && table.texParameteri &&
               table.texImage2D && table.texSubImage2D && table.activeTexture && table.enable && table.disable &&
               table.blendFunc && table.drawArrays && table.getIntegerv && table.getError;
    return table;
}
