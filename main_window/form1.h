#pragma once

#include <array>
#include <cstdint>

#include "forms/image.h"
#include "forms/label.h"
#include "forms/line.h"
#include "forms/timer.h"
#include "main_window/wiring_diagram.h"

// The main window: the wiring diagram with its switches, lamps, fuses and socket, the fault
// marker and the test pen, the meter, and the buttons. It owns the whole circuit state.
class Form1 : public WiringDiagram {
  public:
    Form1();

    // The circuit state.
    std::int16_t mainSwitch = 0;
    std::int16_t switch1 = 0;
    std::int16_t switch2 = 0;
    std::int16_t switch3 = 0;
    std::int16_t faultNo = 0;
    std::int16_t penNo = 0;
    std::int16_t sparkTicks = 0;
    std::int32_t meterCount = 0;

    // The fault-point tables, filled at start-up; the entry of fault point n at index n.
    std::array<std::int16_t, 23> hitLeft{}, hitTop{}, hitRight{}, hitBottom{}, markX{}, markY{};

    // Blown-fuse pieces, spark rays and the neutral fuse's broken pieces (never shown).
    forms::Line Line60{*this, "Line60"};
    forms::Line Line61{*this, "Line61"};
    forms::Line Line62{*this, "Line62"};
    forms::Line Line63{*this, "Line63"};
    forms::Line Line64{*this, "Line64"};
    forms::Line Line65{*this, "Line65"};
    forms::Line Line66{*this, "Line66"};

    forms::Label Label1{*this, "Label1"};
    forms::Label Label2{*this, "Label2"};
    forms::Label Label3{*this, "Label3"};
    forms::Label Label4{*this, "Label4"};
    forms::Label Label5{*this, "Label5"};
    forms::Label Label6{*this, "Label6"};
    forms::Label Label7{*this, "Label7"};
    forms::Label Label8{*this, "Label8"};
    forms::Label Label9{*this, "Label9"};
    forms::Label Label10{*this, "Label10"};
    forms::Label Label11{*this, "Label11"};
    forms::Label Label12{*this, "Label12"};
    forms::Label Label13{*this, "Label13"};
    forms::Label Label14{*this, "Label14"};
    forms::Label Label15{*this, "Label15"};
    forms::Label Label16{*this, "Label16"};
    forms::Label Label17{*this, "Label17"};

    forms::Image Image1{*this, "Image1"};
    forms::Image Image2{*this, "Image2"};
    forms::Image Image3{*this, "Image3"};
    forms::Image Image4{*this, "Image4"};
    forms::Image Image5{*this, "Image5"};
    forms::Image Image6{*this, "Image6"};
    forms::Image Image7{*this, "Image7"};
    forms::Image Image8{*this, "Image8"};
    forms::Image Image9{*this, "Image9"};
    forms::Image Image10{*this, "Image10"};
    forms::Image Image11{*this, "Image11"};
    forms::Image Image12{*this, "Image12"};

    forms::Timer Timer1{*this, "Timer1", 1000};

    // Handlers.
    void Form_Load();
    void Form_Unload(short& Cancel);
    void Form_DragDrop(forms::Control& Source, float X, float Y);
    void Form_MouseMove(int Button, int Shift, float X, float Y);
    void Label7_Click();
    void Label8_Click();
    void Label9_Click();
    void Label10_Click();
    void Label13_Click();
    void Label14_Click();
    void Label17_Click();
    void Timer1_Timer();

    // Works out the lamps, the live fuse and the test pen's picture from the whole state.
    void led();

  private:
    void layOut();
    void connectHandlers();
    void sendPenToRest();
    void toggleSwitch(int which);
    void getcuxy(const forms::Control& obj, float X, float Y);
};
