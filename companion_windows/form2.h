/*
 * Puts forty-three labels on top of what WiringDiagram sets up. Each label is handed this form and
 * its own name; the Control constructor registers it under that name, and the form looks it up by
 * name when the stacking order is set.
 */
#pragma once

#include "forms/label.h"
#include "main_window/wiring_diagram.h"

// The help window: the wiring diagram in its starting state, moved up and to the left, with
// the number of every fault point and test point on it.
class Form2 : public WiringDiagram {
  public:
    Form2();

    // Has the signature of a control's Click handler, but its name connects nothing: a click runs
    // it only if it has been assigned to Label14.Click.
    void Label14_Click();

    // Names share one map with the base class's controls, so a repeated name throws
    // std::logic_error during construction. A new label must also go into any stacking order set
    // afterwards, which throws if a control is left out. As members, the labels are destroyed
    // before the base and can still unregister from it.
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
    forms::Label Label18{*this, "Label18"};
    forms::Label Label19{*this, "Label19"};
    forms::Label Label20{*this, "Label20"};
    forms::Label Label21{*this, "Label21"};
    forms::Label Label22{*this, "Label22"};
    forms::Label Label23{*this, "Label23"};
    forms::Label Label24{*this, "Label24"};
    forms::Label Label25{*this, "Label25"};
    forms::Label Label26{*this, "Label26"};
    forms::Label Label27{*this, "Label27"};
    forms::Label Label28{*this, "Label28"};
    forms::Label Label29{*this, "Label29"};
    forms::Label Label30{*this, "Label30"};
    forms::Label Label31{*this, "Label31"};
    forms::Label Label32{*this, "Label32"};
    forms::Label Label33{*this, "Label33"};
    forms::Label Label34{*this, "Label34"};
    forms::Label Label35{*this, "Label35"};
    forms::Label Label36{*this, "Label36"};
    forms::Label Label37{*this, "Label37"};
    forms::Label Label38{*this, "Label38"};
    forms::Label Label39{*this, "Label39"};
    forms::Label Label40{*this, "Label40"};
    forms::Label Label41{*this, "Label41"};
    forms::Label Label42{*this, "Label42"};
    forms::Label Label43{*this, "Label43"};

  private:
    void layOut();
};
