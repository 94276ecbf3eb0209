/*
 * Ties the load, timer and click events to a count that ends in unload(). Loading sets the count,
 * ticks run it down, and a click skips what is left.
 */
#include "companion_windows/countdown_window.h"

#include "forms/layout.h"
#include "main_window/palette.h"

CountdownWindow::CountdownWindow(std::string name) : forms::Form(std::move(name)) {
    setCaption(QStringLiteral("Varnelo"));
    setBackColor(palette::kBackground);
    setBorder(Sizable);
    setMoveable(true);

    Load = [this] { Form_Load(); };
    Timer1.onTimer = [this] { Timer1_Timer(); };
    Click = [this] { Form_Click(); };
}

void CountdownWindow::Form_Load() {
    // Set on load, not in the constructor, so each load event starts the count afresh.
    ticksLeft = 3;
}

void CountdownWindow::Timer1_Timer() {
    // The window goes in the tick that brings the count to 0: the third, not a fourth.
    --ticksLeft;
    // Matches only exactly 0 (3, 2, 1, 0): a tick before loading would go to -1 and pass it by.
    if (ticksLeft == 0) {
        unload();
    }
}

void CountdownWindow::Form_Click() {
    unload();
}

void CountdownWindow::layOutLabel(forms::Label& label, const LabelRow& row) {
    forms::layOut(label,
                  {row.text, row.left, row.top, row.width, row.height, row.points, true,
                   palette::kBlack, palette::kBackground,
                   forms::kOpaque | forms::kCentred | (row.autoSize ? forms::kAutoSize : 0u)});
}
