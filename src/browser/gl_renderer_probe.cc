#include "browser/gl_renderer_probe.h"

#include <cstdlib>

#include <epoxy/gl.h>
#include <gdk/gdk.h>

#include "browser/glib_handles.h"
#include "browser/render_choice.h"

namespace kivo {

namespace {

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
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
    gdk_gl_context_make_current(context.get());
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::optional<std::string> name;
    if (renderer) name = renderer;
    gdk_gl_context_clear_current();
    return name;
}

bool chooseRenderingAtStart() {
    const RenderEnvironment environment{variable(kGskRendererVariable), variable(kDisableCompositingVariable)};
    const std::optional<std::string> renderer =
        needsRendererProbe(environment) ? probeGLRenderer() : std::optional<std::string>{};
    const RenderChoice choice = chooseRendering(environment, renderer);
    if (choice.setEnvironment) {
        g_setenv(kGskRendererVariable, "cairo", TRUE);
        g_setenv(kDisableCompositingVariable, "1", TRUE);
    }
    const char* shown = renderer ? renderer->c_str() : "none";
    if (choice.setEnvironment)
        g_message("OpenGL renderer %s is software: drawing with cairo and without accelerated compositing", shown);
    else if (choice.software)
        g_message("Drawing in software (OpenGL renderer %s; %s or %s chosen by the user)", shown,
                  kGskRendererVariable, kDisableCompositingVariable);
    else
        g_message("OpenGL renderer %s: drawing on the GPU", shown);
    rememberRendering(choice.software);
    return choice.software;
}

}  // namespace kivo
