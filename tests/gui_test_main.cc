// Main of the GUI tests: GTK is initialised once for the whole process (the
// tests run under a virtual display, see tests/CMakeLists.txt).
#include <cstdlib>
#include <iostream>

#include <gtest/gtest.h>
#include <gtkmm.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("NO_AT_BRIDGE", "1", 0);
  if (!gtk_init_check(&argc, &argv)) {
    std::cerr << "The GUI tests need a display; run them under xvfb-run." << std::endl;
    return 1;
  }
  Gtk::Main::init_gtkmm_internals();
  return RUN_ALL_TESTS();
}
