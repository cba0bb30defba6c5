// Process entry: hands the application to GTK's runner until the process ends.
#include "app/kivo_browser_app.h"

int main(int argc, char* argv[]) {
    auto app = kivo::KivoBrowserApp::create(kivo::AppPaths::fromEnvironment());
    return app->run(argc, argv);
}
