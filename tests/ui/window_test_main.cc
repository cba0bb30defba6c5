// The entry of the window tests: GTK, libadwaita and the app's styles before the tests;
// listing the tests needs no display.
#include <gtest/gtest.h>

#include <adwaita.h>
#include <gtkmm/init.h>

#include "ui/widget_support.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    gtk_init();
    adw_init();
    Gtk::init_gtkmm_internals();
    kivo::installAppStyles();
    return RUN_ALL_TESTS();
}
