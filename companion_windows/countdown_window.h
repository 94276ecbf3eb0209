#pragma once

#include <cstdint>
#include <string>

#include "forms/form.h"
#include "forms/label.h"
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

    // A label of these windows as its layout row gives it; every one is bold "宋体", black on
    // the window's background, opaque, centred, without border or handler.
    struct LabelRow {
        const char* text;
        float left, top, width, height;
        double points;
        bool autoSize;
    };

  protected:
    static void layOutLabel(forms::Label& label, const LabelRow& row);
};
