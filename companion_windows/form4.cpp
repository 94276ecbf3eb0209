#include "companion_windows/form4.h"

#include "assets/pictures.h"

namespace {

struct Row {
    forms::Label Form4::*label;
    CountdownWindow::LabelRow layout;
};

// clang-format off
// The welcome text keeps its box: it breaks into two centred lines inside it.
//  label            text                    Left, Top,  W × H       points  AutoSize
const Row kLabels[] = {
    {&Form4::Label2, {"欢迎使用Varnelo课件", 1830, 2100, 3315, 825, 21.75,  false}},
};
// clang-format on

}  // namespace

Form4::Form4() : CountdownWindow("Form4") {
    setClientSize(6570, 4725);
    // The cartoon at the top-left corner belongs to the window's surface: a click on it closes
    // the window like any other click on the surface.
    setBackgroundPicture(assets::closingCartoon());
    for (const Row& row : kLabels) {
        layOutLabel(this->*row.label, row.layout);
    }
    setStackingOrder({"Label2"});
}
