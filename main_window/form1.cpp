#include "main_window/form1.h"

#include "companion_windows/form2.h"
#include "companion_windows/form3.h"
#include "companion_windows/form4.h"
#include "forms/values.h"
#include "main_window/circuit.h"
#include "main_window/points.h"

namespace {
// The tools' resting places, above the captions "故障点" and "测电笔".
constexpr float kMarkerRestLeft = 120, kMarkerRestTop = 4000;
constexpr float kPenRestLeft = 800, kPenRestTop = 4000;
constexpr std::int32_t kMeterStart = 123456;
constexpr std::int32_t kMeterEnd = 2147483647;  // the meter stops here rather than wrap

QString readout(float x, float y) {
    return QString::fromStdString("x=" + forms::formatDigits(x, "0") +
                                  " y=" + forms::formatDigits(y, "0"));
}
}  // namespace

Form1::Form1() : WiringDiagram("Form1", 0, 0) {
    layOut();
    connectHandlers();
}

void Form1::connectHandlers() {
    Load = [this] { Form_Load(); };
    Unload = [this](short& Cancel) { Form_Unload(Cancel); };
    DragDrop = [this](forms::Control& Source, float X, float Y) { Form_DragDrop(Source, X, Y); };
    MouseMove = [this](int Button, int Shift, float X, float Y) {
        Form_MouseMove(Button, Shift, X, Y);
    };
    Label7.Click = [this] { Label7_Click(); };
    Label8.Click = [this] { Label8_Click(); };
    Label9.Click = [this] { Label9_Click(); };
    Label10.Click = [this] { Label10_Click(); };
    Label13.Click = [this] { Label13_Click(); };
    Label14.Click = [this] { Label14_Click(); };
    Label17.Click = [this] { Label17_Click(); };
    Timer1.onTimer = [this] { Timer1_Timer(); };

    // Every label and the two tools (and the pen picture holders, which never take the
    // pointer) hand the pointer to the readout.
    forms::PointerControl* readers[] = {
        &Label1,  &Label2,  &Label3,  &Label4,  &Label5,  &Label6,  &Label7,  &Label8,  &Label9,
        &Label10, &Label11, &Label12, &Label13, &Label14, &Label15, &Label16, &Label17, &Image1,
        &Image2,  &Image3,  &Image4,  &Image5,  &Image6,  &Image7,  &Image8,  &Image9,  &Image10};
    for (forms::PointerControl* c : readers) {
        c->MouseMove = [this, c](int /*Button*/, int /*Shift*/, float X, float Y) {
            getcuxy(*c, X, Y);
        };
    }
}

// ---- Start-up, help and exit ----

void Form1::Form_Load() {
    {
        Form3 credits;
        credits.showModal();
    }
    mainSwitch = 0;
    switch1 = 0;
    switch2 = 0;
    switch3 = 0;
    meterCount = kMeterStart;
    for (int n = 1; n <= points::kFaultPoints; ++n) {
        const points::FaultPoint& p = points::kFaultPointTable[n - 1];
        hitLeft[n] = p.hitLeft;
        hitTop[n] = p.hitTop;
        hitRight[n] = p.hitRight;
        hitBottom[n] = p.hitBottom;
        markX[n] = p.markX;
        markY[n] = p.markY;
    }
    faultNo = 0;
    penNo = 0;
    Image2.setPicture(Image3.Picture());
    Image1.setBorderStyle(0);
    Image2.setBorderStyle(0);
    Image1.Move(kMarkerRestLeft, kMarkerRestTop);
    Image2.Move(kPenRestLeft, kPenRestTop);
    sparkTicks = 0;
}

void Form1::Form_Unload(short& /*Cancel*/) {
    Form4 closing;
    closing.showModal();
}

void Form1::Label14_Click() {
    unload();
}

void Form1::Label17_Click() {
    hide();
    {
        Form2 help;
        help.showModal();
    }
    show();
}

// ---- The circuit ----

void Form1::led() {
    const circuit::Outcome out = circuit::evaluate(
        {mainSwitch, switch1, switch2, switch3, faultNo, penNo, Line62.Visible()});
    forms::Shape* lamps[] = {&Shape4, &Shape5, &Shape6};
    for (int i = 0; i < 3; ++i) {
        lamps[i]->setFillStyle(out.lampLit[i] ? forms::Shape::Solid : forms::Shape::Transparent);
    }
    if (out.fuseStep) {
        if (out.blows) {
            sparkTicks = 2;
            Line64.setVisible(true);
            Line65.setVisible(true);
            Line66.setVisible(true);
        }
        Line62.setVisible(true);
        Line63.setVisible(true);
        Line20.setVisible(false);
    }
    if (out.penPicture != circuit::kPenUnchanged) {
        const forms::Image* holders[] = {&Image3, &Image4, &Image5, &Image6,
                                         &Image7, &Image8, &Image9, &Image10};
        Image2.setPicture(holders[out.penPicture - 3]->Picture());
    }
}

void Form1::sendPenToRest() {
    penNo = 0;
    Image2.setPicture(Image3.Picture());
    Image2.Move(kPenRestLeft, kPenRestTop);
}

// ---- Switches and the tools-back button ----

namespace {
struct SwitchRow {
    std::int16_t Form1::*variable;
    std::vector<forms::Line Form1::*> openLines, closedLines;
};

// clang-format off
const SwitchRow kSwitches[] = {
    {&Form1::mainSwitch, {&Form1::Line29, &Form1::Line30, &Form1::Line31},
                         {&Form1::Line50, &Form1::Line51, &Form1::Line52}},
    {&Form1::switch1, {&Form1::Line35}, {&Form1::Line53}},
    {&Form1::switch2, {&Form1::Line36}, {&Form1::Line54}},
    {&Form1::switch3, {&Form1::Line37}, {&Form1::Line55}},
};
// clang-format on
}  // namespace

void Form1::toggleSwitch(int which) {
    const SwitchRow& row = kSwitches[which];
    std::int16_t& position = this->*row.variable;
    const bool closing = position == 0;
    position = closing ? 1 : 0;
    for (auto line : closing ? row.openLines : row.closedLines) {
        (this->*line).setVisible(false);
    }
    for (auto line : closing ? row.closedLines : row.openLines) {
        (this->*line).setVisible(true);
    }
    sendPenToRest();
    led();
}

void Form1::Label7_Click() {
    toggleSwitch(0);
}
void Form1::Label8_Click() {
    toggleSwitch(1);
}
void Form1::Label9_Click() {
    toggleSwitch(2);
}
void Form1::Label10_Click() {
    toggleSwitch(3);
}

void Form1::Label13_Click() {
    faultNo = 0;
    Image1.setPicture(Image11.Picture());
    Image1.Move(kMarkerRestLeft, kMarkerRestTop);
    sendPenToRest();
    Line62.setVisible(false);
    Line63.setVisible(false);
    Line20.setVisible(true);
    led();
}

// ---- The tools' drops ----

void Form1::Form_DragDrop(forms::Control& Source, float X, float Y) {
    if (&Source == &Image1) {
        for (int n = 1; n <= points::kFaultPoints; ++n) {
            if (X > hitLeft[n] && X < hitRight[n] && Y > hitTop[n] && Y < hitBottom[n]) {
                // The marker's centre goes on the point: half its size, rounded down.
                const std::int32_t w = forms::toInt32(Image1.Width());
                const std::int32_t h = forms::toInt32(Image1.Height());
                Image1.Move(static_cast<float>(markX[n] - w / 2),
                            static_cast<float>(markY[n] - h / 2));
                faultNo = static_cast<std::int16_t>(n);
                Image1.setPicture(n == 22 ? Image12.Picture() : Image11.Picture());
                sendPenToRest();
                break;
            }
        }
    }
    if (&Source == &Image2) {
        if (const int n = points::testPointAt(X, Y); n != 0) {
            penNo = static_cast<std::int16_t>(n);
            const points::Place place =
                points::penPlace(n, faultNo, Image2.Width(), Image2.Height());
            Image2.Move(place.left, place.top);
        }
    }
    led();
}

// ---- The meter and the spark ----

void Form1::Timer1_Timer() {
    for (const forms::Shape* lamp : {&Shape4, &Shape5, &Shape6}) {
        if (lamp->FillStyle() == forms::Shape::Solid && meterCount < kMeterEnd) {
            ++meterCount;
        }
    }
    Label11.setCaption(QString::fromStdString(forms::formatDigits(meterCount, "000000")));
    if (sparkTicks != 0) {
        --sparkTicks;
        if (sparkTicks == 0) {
            Line64.setVisible(false);
            Line65.setVisible(false);
            Line66.setVisible(false);
        }
    }
}

// ---- The pointer readout ----

void Form1::Form_MouseMove(int /*Button*/, int /*Shift*/, float X, float Y) {
    Label12.setCaption(readout(X, Y));
}

void Form1::getcuxy(const forms::Control& obj, float X, float Y) {
    const float x = X + obj.property("Left");
    const float y = Y + obj.property("Top");
    Label12.setCaption(readout(x, y));
}
