#pragma once

#include "companion_windows/countdown_window.h"
#include "forms/label.h"

// The opening credits window, shown before the main window.
class Form3 : public CountdownWindow {
  public:
    Form3();

    forms::Label Label1{*this, "Label1"};  // the title, letter-spaced
    forms::Label Label2{*this, "Label2"};  // the credit lines
    forms::Label Label3{*this, "Label3"};
    forms::Label Label4{*this, "Label4"};
};
