#include "companion_windows/countdown_window.h"

#include "main_window/wiring_diagram.h"

CountdownWindow::CountdownWindow(std::string name) : forms::Form(std::move(name)) {
    setCaption(QStringLiteral("Varnelo"));
    setBackColor(WiringDiagram::kBackground);
    setBorder(Sizable);
    setMoveable(true);

    Load = [this] { Form_Load(); };
    Timer1.onTimer = [this] { Timer1_Timer(); };
    Click = [this] { Form_Click(); };
}

void CountdownWindow::Form_Load() {
    ticksLeft = 3;
}

void CountdownWindow::Timer1_Timer() {
    // The window goes in the tick that brings the count to 0: the third, not a fourth.
    --ticksLeft;
    if (ticksLeft == 0) {
        unload();
    }
}

void CountdownWindow::Form_Click() {
    unload();
}

void CountdownWindow::layOutLabel(forms::Label& label, const LabelRow& row) {
    label.setBox(row.left, row.top, row.width, row.height);
    label.setFont({QStringLiteral("宋体"), row.points, true});
    label.setForeColor(QColor(0, 0, 0));
    label.setBackColor(WiringDiagram::kBackground);
    label.setBackStyle(1);
    label.setBorderStyle(0);
    label.setAlignment(forms::Label::Centred);
    label.setAutoSize(row.autoSize);
    label.setCaption(QString::fromUtf8(row.text));
}
