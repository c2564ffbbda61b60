// How a desktop knows KELPO's window: the icon it shows in its task list and
// title bar, and the WM_CLASS ("kelpo", "KELPO") that groups the window with
// the desktop entry kelpo.desktop and labels it.
#pragma once

#include <SDL.h>

namespace kelpo {

// Before SDL opens its video: the name a Wayland desktop knows the window by
// (its app id), unless the user has named one.
void NameApplicationForDesktop();

// Gives a window KELPO's icon and, on X11, its WM_CLASS, as properties of
// the window that desktops read also when they change after it appears.
void NameWindowForDesktop(SDL_Window* window);

}  // namespace kelpo
