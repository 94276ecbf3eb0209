#pragma once

#include "companion_windows/countdown_window.h"
#include "forms/label.h"

// The closing screen, shown while the main window is being unloaded.
class Form4 : public CountdownWindow {
  public:
    Form4();

    forms::Label Label2{*this, "Label2"};  // the welcome text
};
