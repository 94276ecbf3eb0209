#include "companion_windows/form3.h"

namespace {

struct Row {
    forms::Label Form3::*label;
    CountdownWindow::LabelRow layout;
};

// The credit lines are about as wide as their boxes were drawn for, so that each stays under
// the title however the left edges were placed.
// clang-format off
//  label            text                  Left, Top,  W × H       points  AutoSize
const Row kLabels[] = {
    {&Form3::Label1, {"V a r n e l o",      1830, 930,  3945, 435, 21.75,  true}},  // title
    {&Form3::Label2, {"电工基础",           2610, 2190, 1545, 360, 18,     true}},  // subject
    {&Form3::Label3, {"家庭电路安装演示",   2130, 3120, 2445, 315, 15.75,  true}},  // lesson
    {&Form3::Label4, {"二〇二六年",         2640, 3930, 1545, 210, 10.5,   true}},  // year
};
// clang-format on

}  // namespace

Form3::Form3() : CountdownWindow("Form3") {
    setClientSize(7275, 5505);
    for (const Row& row : kLabels) {
        layOutLabel(this->*row.label, row.layout);
    }
    setStackingOrder({"Label1", "Label2", "Label3", "Label4"});
}
