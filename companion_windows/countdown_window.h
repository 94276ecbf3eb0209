#pragma once

#include <cstdint>
#include <string>

#include "forms/form.h"
#include "forms/timer.h"

// The opening credits window and the closing screen: each closes itself at the third tick of
// its one-second timer, or at once at a click on its own surface or at its close box.
class CountdownWindow : public forms::Form {
  public:
    explicit CountdownWindow(std::string name);

    std::int16_t ticksLeft = 0;
    forms::Timer Timer1{*this, "Timer1", 1000};

    void Form_Load();
    void Timer1_Timer();
    void Form_Click();
};
