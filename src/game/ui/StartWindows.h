#pragma once

namespace game {

// The end of start-up for the screen: closes the loading window, then opens the control
// window, the top bar and the main window, in this order. Does nothing in a World whose window
// types were never registered (a manager test without the interface).
void OpenStartWindows();

}  // namespace game
