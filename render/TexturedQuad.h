// TexturedQuad: the vertex stage and vertex layout shared by the textured quads.
//
// The chunk pictures and the destructible props are both drawn as a unit quad placed by a model
// matrix, four floats a vertex (position, texture coordinate); each brings its own fragment stage,
// which reads v_UV. Main thread, GL context.
#pragma once

// a_Pos at location 0, a_UV at location 1; uniforms u_ViewProj and u_Model; out v_UV.
extern const char* const kTexturedQuadVertexShader;

// Points attributes 0 and 1 of the bound vertex array at the bound buffer's position and texture
// coordinate (four floats a vertex) and enables them.
void SetTexturedQuadAttributes();
