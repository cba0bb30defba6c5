#include "browser/render_choice.h"

#include <algorithm>
#include <cctype>

namespace kivo {

namespace {

bool softwareChosen = false;

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

bool isSoftwareRenderer(std::string_view glRenderer) {
    const std::string name = lower(glRenderer);
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

bool needsRendererProbe(const RenderEnvironment& environment) { return environment.gskRenderer != "cairo"; }

RenderChoice chooseRendering(const RenderEnvironment& environment, const std::optional<std::string>& glRenderer) {
    RenderChoice choice;
    if (!needsRendererProbe(environment)) {
        choice.software = true;
        return choice;
    }
    choice.software = !glRenderer || isSoftwareRenderer(*glRenderer);
    choice.setEnvironment = choice.software && !environment.gskRenderer && !environment.disableCompositing;
    return choice;
}

const char* renderingLine(bool software) { return software ? "渲染：软件" : "渲染：GPU"; }

void rememberRendering(bool software) { softwareChosen = software; }
bool renderingIsSoftware() { return softwareChosen; }

}  // namespace kivo
