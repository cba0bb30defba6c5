#pragma once
// How pages and the window are drawn. Where OpenGL is a software renderer (Mesa's llvmpipe
// or softpipe on virtual machines and remote desktops), GTK's cairo renderer and WebKit
// without accelerated compositing start faster, so the app chooses them at start, before
// the first window, unless the user chose a renderer or the compositing mode. With a real
// GPU nothing changes.
#include <optional>
#include <string>
#include <string_view>

namespace kivo {

inline constexpr const char* kGskRendererVariable = "GSK_RENDERER";
inline constexpr const char* kDisableCompositingVariable = "WEBKIT_DISABLE_COMPOSITING_MODE";

// What the user set before the app started.
struct RenderEnvironment {
    std::optional<std::string> gskRenderer;
    std::optional<std::string> disableCompositing;
};

// The GL_RENDERER text of a software rasteriser: "llvmpipe (LLVM 15.0.6, 256 bits)",
// "softpipe", "Software Rasterizer", "swrast".
bool isSoftwareRenderer(std::string_view glRenderer);

// Whether the GL renderer must be asked at all: not when the user already chose cairo.
bool needsRendererProbe(const RenderEnvironment& environment);

struct RenderChoice {
    bool software = false;           // drawn without a GPU
    bool setEnvironment = false;     // set GSK_RENDERER=cairo and WEBKIT_DISABLE_COMPOSITING_MODE=1
};
// `glRenderer`: what the display's OpenGL reports; none when it has no OpenGL at all (GTK
// then draws with cairo itself).
RenderChoice chooseRendering(const RenderEnvironment& environment, const std::optional<std::string>& glRenderer);

// "渲染：软件" / "渲染：GPU", the settings line.
const char* renderingLine(bool software);

// The choice made at start for this process (GPU until one is made).
void rememberRendering(bool software);
bool renderingIsSoftware();

}  // namespace kivo
