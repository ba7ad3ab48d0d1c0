#include "platform/qt/gui_application.h"

#include <gtest/gtest.h>

// Fonts and painting need the GUI application before any test touches them.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    velmo::platform::ensureGuiApplication();
    return RUN_ALL_TESTS();
}
