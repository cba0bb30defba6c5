// Process entry: hands the application to GTK's runner until the process ends.
#include "app/backup_command.h"
#include "app/kivo_browser_app.h"

int main(int argc, char* argv[]) {
    // Export and import run without a window and end the process.
    if (auto status = kivo::runBackupCommand(argc, argv, kivo::AppPaths::fromEnvironment())) return *status;
    auto app = kivo::KivoBrowserApp::create(kivo::AppPaths::fromEnvironment());
    return app->run(argc, argv);
}
