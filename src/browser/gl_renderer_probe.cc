/*
 * Decides at start-up whether the app renders in software. It reads two environment variables,
 * looks for a kernel graphics device, and only when `needsRendererProbe` asks and a device exists
 * does it read the OpenGL renderer name through a throwaway GDK context. `chooseRendering` turns
 * these inputs into a choice; when that choice says so, both variables are set for GTK and WebKit.
 * The choice is then logged with the probe's time and remembered.
 */
#include "browser/gl_renderer_probe.h"

#include <cstdlib>
#include <filesystem>

#include <epoxy/gl.h>
#include <gdk/gdk.h>

#include "browser/glib_handles.h"
#include "browser/render_choice.h"

namespace kivo {

namespace {

// An unset variable gives nullopt, so it stays distinct from one that is set to an empty string.
std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

// Without a kernel graphics device OpenGL can only be a software renderer: asking it (about
// 100 ms with llvmpipe on a busy machine) is then not needed.
bool hasGraphicsDevice() {
    // With the error_code overloads a missing /dev/dri gives an empty loop instead of an
    // exception, and the NVIDIA node is still checked.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename();
        // `rfind(prefix, 0) == 0` is a starts-with test, so "renderD128" and "card0" both count.
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", ec);
}

}  // namespace

std::optional<std::string> probeGLRenderer() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return std::nullopt;
    g_autoptr(GError) error = nullptr;
    // GTK makes this context for its own drawing anyway; the probe only asks it first.
    if (!gdk_display_prepare_gl(display, &error)) {
        g_message("No OpenGL on this display (%s)", error ? error->message : "?");
        return std::nullopt;
    }
    auto context = GObjectHandle<GdkGLContext>::adopt(gdk_display_create_gl_context(display, &error));
    if (!context || !gdk_gl_context_realize(context.get(), &error)) {
        warnFailure("Making an OpenGL context to read its renderer", error);
        return std::nullopt;
    }
    // glGetString reads from the current context, so this context is made current first and
    // cleared afterwards, leaving none current.
    gdk_gl_context_make_current(context.get());
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::optional<std::string> name;
    if (renderer) name = renderer;
    gdk_gl_context_clear_current();
    return name;
}

bool chooseRenderingAtStart() {
    const RenderEnvironment environment{variable(kGskRendererVariable), variable(kDisableCompositingVariable)};
    const gint64 start = g_get_monotonic_time();
    const bool device = hasGraphicsDevice();
    const std::optional<std::string> renderer =
        needsRendererProbe(environment) && device ? probeGLRenderer() : std::optional<std::string>{};
    // The time covers the device check as well; 100500 µs gives 100.5 ms, which the message
    // truncates to 100.
    const double probeMs = (g_get_monotonic_time() - start) / 1000.0;
    const RenderChoice choice = chooseRendering(environment, renderer);
    if (choice.setEnvironment) {
        g_setenv(kGskRendererVariable, "cairo", TRUE);
        g_setenv(kDisableCompositingVariable, "1", TRUE);
    }
    // The text names the renderer when one was read, otherwise whether a device was found.
    const std::string shown = renderer ? "OpenGL renderer " + *renderer + " (asked in " + std::to_string(int(probeMs)) + " ms)"
                              : device ? std::string("no OpenGL") : std::string("no graphics device");
    if (choice.setEnvironment)
        g_message("Rendering in software (%s): GTK draws with cairo, WebKit without accelerated compositing", shown.c_str());
    else if (choice.software)
        g_message("Rendering in software (%s; %s or %s set by the user, left as set)", shown.c_str(), kGskRendererVariable,
                  kDisableCompositingVariable);
    else
        g_message("Rendering on the GPU (%s)", shown.c_str());
    rememberRendering(choice.software);
    return choice.software;
}

}  // namespace kivo
