// UiCapture: whether the user interface claims this frame's mouse, keyboard or text input.
//
// Dear ImGui reports the three flags through its IO record; the game update reads them once per
// frame through a reader that tests replace, since they run without an ImGui context.
#pragma once

struct UiCapture {
    bool wantsMouse = false;      // a window or widget is under or holding the mouse
    bool wantsKeyboard = false;   // a widget has the keyboard focus
    bool wantsTextInput = false;  // a text field is being typed into
};

using UiCaptureReader = UiCapture (*)();

// The flags of the current Dear ImGui frame (needs an ImGui context).
UiCapture ReadImGuiCapture();
