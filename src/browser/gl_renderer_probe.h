#pragma once
// Chooses how to draw before the first window (see render_choice.h): asks the display's
// OpenGL which renderer it runs on, the way GTK would draw with it, and sets the
// environment for GTK and WebKit when it is a software one; a machine without a graphics
// device (/dev/dri, /dev/nvidia0) has only software OpenGL and is not asked. Logs the choice once.
// Call after GTK is initialised and before the web engine and the first window.
#include <optional>
#include <string>

namespace kivo {

// GL_RENDERER of the default display's OpenGL; none when it has none.
std::optional<std::string> probeGLRenderer();

// Returns whether drawing is in software; remembered for the settings line.
bool chooseRenderingAtStart();

}  // namespace kivo
