// The entry of the tests with real web views: GTK and libadwaita before the tests; listing
// the tests needs no display.
#include <gtest/gtest.h>

#include <adwaita.h>
#include <gtkmm/init.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    gtk_init();
    adw_init();
    Gtk::init_gtkmm_internals();
    return RUN_ALL_TESTS();
}
