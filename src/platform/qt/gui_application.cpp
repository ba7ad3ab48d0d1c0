#include "platform/qt/gui_application.h"

#include <QGuiApplication>

#include <cstdlib>

namespace velmo::platform {

void ensureGuiApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr
        && std::getenv("WAYLAND_DISPLAY") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps references to argc and argv for the application's life, so both are static. The
    // application itself lives until the process ends: destroying it among other static objects
    // would tear down font caches that glyph runs still refer to.
    static int argc = 1;
    static char name[] = "velmo";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
}

} // namespace velmo::platform
