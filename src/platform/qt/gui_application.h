#pragma once

namespace velmo::platform {

/// Makes sure a Qt GUI application object exists, as fonts and painting need one. A program that
/// made its own keeps it; otherwise one is created for the rest of the process, on the offscreen
/// platform when there is no display (no DISPLAY or WAYLAND_DISPLAY and no QT_QPA_PLATFORM chosen),
/// so that command-line tools and tests draw headless.
void ensureGuiApplication();

} // namespace velmo::platform
