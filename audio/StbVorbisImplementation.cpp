// The one translation unit that compiles the stb_vorbis decoder; every other file includes it with
// STB_VORBIS_HEADER_ONLY. Sound effects decode whole files; the music streams through the same code.
#include <stb_vorbis.h>
