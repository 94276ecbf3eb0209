// The three companion windows: the countdown of the opening credits window and the closing
// screen, the modal show of all three, and what the help window and the closing screen draw.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assets/pictures.h"
#include "companion_windows/form2.h"
#include "companion_windows/form3.h"
#include "companion_windows/form4.h"
#include "forms/image.h"
#include "forms/label.h"
#include "forms/line.h"
#include "forms/shape.h"
#include "main_window/form1.h"
#include "main_window/wiring_diagram.h"

namespace {

// The background expected of all three windows. Pixel checks compare against it exactly, so a
// single blended pixel counts as something other than background.
const QColor kCyan(128, 255, 255);

// Press and release go to the same point, in twips. The release is sent even when the press has
// already closed the window, and the double-click tests send a whole further click to a window
// that has gone.
void click(forms::Form& form, QPointF twips) {
    form.pointerPress(twips);
    form.pointerRelease(twips);
}

// Renders the form to pixels without needing it to be shown. RGB32 has no alpha, so the colours
// read back are opaque and can be compared with == against constants such as kCyan.
QImage shot(forms::Form& form) {
    return form.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Forms measure in twips, images in pixels, at 15 twips to the pixel; fractions are cut off. The
// point (1830, 2100) becomes pixel (122, 140).
QPoint pixelOf(QPointF twips) {
    return {static_cast<int>(forms::toPixels(twips.x())),
            static_cast<int>(forms::toPixels(twips.y()))};
}

// Compares channel by channel, the limit included, so a pixel slightly blended with its neighbour
// still counts as the wire's colour.
bool near(QColor a, QColor b, int tolerance = 40) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Black gives a grey value of 0 and kCyan one of about 211, so the limit of 100 separates text
// from background and leaves out the palest edge pixels of the characters.
bool isInk(QColor c) {
    return qGray(c.rgb()) < 100;
}

// Returns the controls of kind T in stacking order, front to back. The pointers belong to the form
// and are good only while it lives.
template <typename T>
std::vector<T*> controlsOf(const forms::Form& form) {
    std::vector<T*> found;
    for (forms::Control* c : form.stackingOrder()) {
        if (auto* t = dynamic_cast<T*>(c)) {
            found.push_back(t);
        }
    }
    return found;
}

// Points just inside a box's corners and its centre: a click anywhere in the box, on the text
// or on the blank part beside it, goes to the box.
std::vector<QPointF> pointsIn(const QRectF& box) {
    // 8 twips is about half a pixel: far enough in to be clear of the edge, near enough to test
    // the box's very corners.
    const double in = 8;
    return {box.center(),
            box.topLeft() + QPointF(in, in),
            box.bottomRight() - QPointF(in, in),
            {box.left() + in, box.bottom() - in},
            {box.right() - in, box.top() + in}};
}

// ---- The countdown of the opening credits window and the closing screen ----

enum class Countdown { Credits, Closing };

// GoogleTest finds this by its name and argument type and uses it to describe the parameter in its
// output.
void PrintTo(Countdown kind, std::ostream* os) {
    *os << (kind == Countdown::Credits ? "the opening credits window" : "the closing screen");
}

// Returns either window as the shared base, so the countdown tests can only use what both have in
// common. The caller owns the window.
std::unique_ptr<CountdownWindow> make(Countdown kind) {
    if (kind == Countdown::Credits) {
        return std::make_unique<Form3>();
    }
    return std::make_unique<Form4>();
}

// Places on the window's own surface, clear of every label: the corners, the space between
// the lines of text, and on the closing screen its picture at the top-left.
std::vector<QPointF> surfacePoints(Countdown kind) {
    // The window is about 7275 by 5505 twips if the second point is read as a near-corner, so
    // points are spread over the whole area; the click test asserts for each one that no control
    // lies there.
    if (kind == Countdown::Credits) {
        return {{15, 15}, {7260, 5490}, {3600, 1800}, {600, 3000}, {3600, 4800}};
    }
    // The picture is 75 by 100 pixels, or 1125 by 1500 twips. So (560, 750) is its middle and
    // (1110, 1490) lies just inside its lower right corner; clicks there must close the window as
    // the bare surface does.
    return {{15, 15}, {560, 750}, {1110, 1490}, {6555, 4710}, {3000, 3500}};
}

// A window shown as in a run, counting the unloads that reach it.
struct Shown {
    // The handler is set before the window is shown, so no unload can go uncounted. It holds the
    // address of this object, which must therefore stay where it was built.
    explicit Shown(Countdown kind) : window(make(kind)) {
        window->Unload = [this](short&) { ++unloads; };
        window->show();
    }
    std::unique_ptr<CountdownWindow> window;
    int unloads = 0;
};

// Each TEST_P on this fixture runs once for either window, so whatever it checks is behaviour the
// two must share.
class CountdownTest : public testing::TestWithParam<Countdown> {};

// The tick handler is called by hand and the test runs no event loop, so it waits for no real
// time. The count goes 3, 2, 1 with the window up, and reaches 0 as it closes.
TEST_P(CountdownTest, LeftAloneClosesAtTheThirdTickAndNeverBefore) {
    Shown s(GetParam());
    CountdownWindow& w = *s.window;
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.ticksLeft, 3);
    // Ticks made by hand would succeed even with a stopped timer, so the interval and the running
    // state are checked on their own.
    EXPECT_EQ(w.Timer1.Interval(), 1000);
    EXPECT_TRUE(w.Timer1.isTicking());

    for (int tick = 1; tick <= 2; ++tick) {
        w.Timer1_Timer();
        EXPECT_EQ(w.ticksLeft, 3 - tick);
        EXPECT_TRUE(w.isLoaded()) << "gone at tick " << tick;
        EXPECT_TRUE(w.isVisible()) << "hidden at tick " << tick;
    }
    w.Timer1_Timer();
    EXPECT_EQ(w.ticksLeft, 0);
    EXPECT_FALSE(w.isLoaded());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Timer1.isTicking()) << "a tick would come after the window has gone";
    EXPECT_EQ(s.unloads, 1);
}

TEST_P(CountdownTest, SurfaceClickClosesAtOnceBeforeAndBetweenTicks) {
    for (int ticksBefore = 0; ticksBefore <= 2; ++ticksBefore) {
        // A click uses the window up, so each pair of tick count and point gets a new one: 3
        // counts times 5 points make 15 windows for either kind.
        for (QPointF at : surfacePoints(GetParam())) {
            SCOPED_TRACE(testing::Message()
                         << ticksBefore << " ticks, click at " << at.x() << "," << at.y());
            Shown s(GetParam());
            CountdownWindow& w = *s.window;
            // A point that fell on a label would test a different rule, so the test stops here if
            // any control would take the click.
            ASSERT_EQ(w.pointerTarget(at), nullptr) << "not the window's surface";
            for (int i = 0; i < ticksBefore; ++i) {
                w.Timer1_Timer();
            }
            click(w, at);
            EXPECT_FALSE(w.isLoaded());
            EXPECT_FALSE(w.isVisible());
            EXPECT_FALSE(w.Timer1.isTicking());
            // The click must close the window by itself and not by running the count down: after 2
            // ticks the count is 1 and has to stay 1.
            EXPECT_EQ(w.ticksLeft, 3 - ticksBefore) << "a click lowered the count";
            // The second click of a double click finds the window gone.
            click(w, at);
            EXPECT_EQ(s.unloads, 1);
        }
    }
}

// The three ticks are spread over the changes: one before the window grows, one while it is
// minimised and one after it is restored, so the count goes 3, 2, 1, 0 across them.
TEST_P(CountdownTest, ResizingOrMinimisingChangesNeitherTheCountdownNorTheLayout) {
    Shown s(GetParam());
    CountdownWindow& w = *s.window;
    // The boxes are kept in stacking order and matched up again by position after the changes, so
    // the check relies on that order staying the same too.
    std::vector<QRectF> boxes;
    for (const forms::Control* c : w.stackingOrder()) {
        boxes.push_back(c->bounds());
    }
    w.Timer1_Timer();
    w.resize(w.width() + 200, w.height() + 150);
    const QImage bigger = w.grab().toImage();
    // This pixel lies in the strip added by the resize, outside the window's former area.
    EXPECT_EQ(bigger.pixelColor(bigger.width() - 2, bigger.height() - 2), kCyan)
        << "the background fills the grown window";
    w.showMinimized();
    w.Timer1_Timer();
    EXPECT_TRUE(w.isLoaded());
    w.showNormal();
    std::size_t i = 0;
    for (const forms::Control* c : w.stackingOrder()) {
        // The index moves on inside the macro, which is sound because EXPECT_EQ evaluates each
        // argument exactly once.
        EXPECT_EQ(c->bounds(), boxes[i++]) << c->name() << " moved";
    }
    w.Timer1_Timer();
    EXPECT_FALSE(w.isLoaded()) << "the third tick still closes the window";
    EXPECT_EQ(s.unloads, 1);
}

// Five points on every label are clicked at 0, 1 and 2 ticks. The clicks must neither close the
// window nor change the count, so that the third tick is still what closes it.
TEST_P(CountdownTest, ClickOnALabelLetsTheCountdownGoOn) {
    Shown s(GetParam());
    CountdownWindow& w = *s.window;
    const std::vector<forms::Label*> labels = controlsOf<forms::Label>(w);
    ASSERT_FALSE(labels.empty());
    for (int tick = 0; tick < 3; ++tick) {
        for (forms::Label* label : labels) {
            for (QPointF at : pointsIn(label->bounds())) {
                click(w, at);
                // This has to be an ASSERT: once the window has gone, the remaining clicks would
                // say nothing about the labels.
                ASSERT_TRUE(w.isLoaded()) << label->name() << " closed the window at " << at.x()
                                          << "," << at.y() << " after " << tick << " ticks";
            }
        }
        EXPECT_EQ(w.ticksLeft, 3 - tick);
        w.Timer1_Timer();
    }
    EXPECT_FALSE(w.isLoaded()) << "the third tick did not close the window";
    EXPECT_EQ(s.unloads, 1);
}

TEST_P(CountdownTest, LabelsAreBoldSongOnTheBackgroundInsideTheWindowApart) {
    // The window is only built, not shown: the properties and the layout must be right from
    // construction on.
    std::unique_ptr<CountdownWindow> w = make(GetParam());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Varnelo"));
    EXPECT_EQ(w->BorderStyle(), forms::Form::Sizable);
    EXPECT_EQ(w->BackColor(), kCyan);
    // Qt sets this attribute when a widget is given an icon of its own, so its absence means none
    // was set.
    EXPECT_FALSE(w->testAttribute(Qt::WA_SetWindowIcon)) << "an icon of its own";

    // The window's size is in pixels and the labels' boxes are in twips, so it is converted before
    // the two are compared.
    const QRectF client(0, 0, forms::toTwips(w->width()), forms::toTwips(w->height()));
    const std::vector<forms::Label*> labels = controlsOf<forms::Label>(*w);
    for (const forms::Label* label : labels) {
        SCOPED_TRACE(label->name());
        EXPECT_TRUE(label->Visible());
        EXPECT_FALSE(label->Caption().isEmpty());
        EXPECT_EQ(label->Font().family, QStringLiteral("宋体"));
        EXPECT_TRUE(label->Font().bold);
        EXPECT_EQ(label->ForeColor(), QColor(0, 0, 0));
        EXPECT_EQ(label->BackColor(), kCyan);
        EXPECT_EQ(label->BackStyle(), 1);
        EXPECT_EQ(label->BorderStyle(), 0);
        EXPECT_EQ(label->Alignment(), forms::Label::Centred);
        // A label with no handler attached is what lets a click on it pass without effect.
        EXPECT_FALSE(label->Click);
        EXPECT_TRUE(client.contains(label->bounds())) << "reaches out of the window";
        for (const forms::Label* other : labels) {
            if (other != label) {
                // Boxes that only share an edge do not intersect in QRectF's sense, so labels may
                // touch but not overlap.
                EXPECT_FALSE(label->bounds().intersects(other->bounds())) << other->name();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CreditsAndClosing, CountdownTest,
                         testing::Values(Countdown::Credits, Countdown::Closing),
                         [](const auto& info) {
                             // This becomes the last part of the test's name, which GoogleTest
                             // allows to hold only letters, digits and underscores.
                             return info.param == Countdown::Credits ? "Credits" : "Closing";
                         });

// ---- The modal show ----

struct ModalCase {
    const char* name;
    // A factory and not a finished window: the table below is filled before main runs, when no
    // QApplication exists yet and no widget may be built. It also gives each test a window of its
    // own.
    std::function<std::unique_ptr<forms::Form>()> make;
    std::function<void(forms::Form&)> act;  // run inside the modal wait
};

// The cast to a reference throws if the form is not a countdown window, so this action fits only
// the cases that make a Form3 or a Form4.
void threeTicks(forms::Form& form) {
    auto& w = dynamic_cast<CountdownWindow&>(form);
    for (int i = 0; i < 3; ++i) {
        w.Timer1_Timer();
    }
}

void closeBox(forms::Form& form) {
    form.close();
}

// Each window is closed in every way it offers: by the countdown or a click on the surface for the
// credits and closing windows, by the exit button for the help window, and by close() for all
// three.
const ModalCase kModalCases[] = {
    {"CreditsLeftAlone", [] { return std::make_unique<Form3>(); }, threeTicks},
    {"CreditsClicked", [] { return std::make_unique<Form3>(); },
     [](forms::Form& f) {
         click(f, {15, 15});
     }},
    {"CreditsCloseBox", [] { return std::make_unique<Form3>(); }, closeBox},
    {"ClosingLeftAlone", [] { return std::make_unique<Form4>(); }, threeTicks},
    {"ClosingPictureClicked", [] { return std::make_unique<Form4>(); },
     [](forms::Form& f) {
         click(f, {560, 750});
     }},
    {"ClosingCloseBox", [] { return std::make_unique<Form4>(); }, closeBox},
    {"HelpExitButton", [] { return std::make_unique<Form2>(); },
     [](forms::Form& f) { click(f, dynamic_cast<Form2&>(f).Label14.bounds().center()); }},
    {"HelpCloseBox", [] { return std::make_unique<Form2>(); }, closeBox},
};

void PrintTo(const ModalCase& c, std::ostream* os) {
    *os << c.name;
}

class ModalShow : public testing::TestWithParam<ModalCase> {};

TEST_P(ModalShow, ReturnsOnceWhenTheWindowHasGone) {
    // Read before the window is built, so the comparison at the end shows whether the window left
    // the count changed.
    const int loadedBefore = forms::Form::loadedForms();
    std::unique_ptr<forms::Form> form = GetParam().make();
    std::vector<std::string> events;
    form->Unload = [&](short&) { events.push_back("unload"); };

    // showModal blocks, so the action is queued beforehand. A timer of 0 fires only once an event
    // loop runs, and here that is the loop inside showModal.
    QTimer::singleShot(0, [&] {
        // Recorded before acting, to show that the window was really up during the wait and not
        // closed before it began.
        events.push_back(form->isLoaded() && form->isVisible() ? "up" : "not up");
        GetParam().act(*form);
        events.push_back("acted");
    });
    QTimer guard;  // a show that never returns fails here rather than hanging the run
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        events.push_back("still waiting");
        // Unloading ends the wait, so the test gets to its comparison, where the extra "still
        // waiting" entry makes it fail.
        form->unload();
    });
    guard.start(5000);

    form->showModal();
    events.push_back("returned");
    guard.stop();
    // Handles whatever is still queued after the return, so that a late second unload would be
    // added to the list and be noticed.
    QCoreApplication::processEvents();

    // The unload comes between "up" and "acted" because the window goes while the action is still
    // running; showModal returns only after that. One list checks both the order and that each
    // event happens once.
    EXPECT_EQ(events, (std::vector<std::string>{"up", "unload", "acted", "returned"}));
    EXPECT_FALSE(form->isLoaded());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(forms::Form::loadedForms(), loadedBefore);
}

INSTANTIATE_TEST_SUITE_P(Companions, ModalShow, testing::ValuesIn(kModalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The help window ----

class HelpWindow : public testing::Test {
  protected:
    // GoogleTest builds the fixture anew for each test, so a test may hide controls or close the
    // window without affecting the others.
    Form2 help;
    WiringDiagram unmoved{"Unmoved", 0, 0};  // the main window's diagram where it stands
};

TEST_F(HelpWindow, WindowProperties) {
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Varnelo帮助"));
    EXPECT_EQ(help.BorderStyle(), forms::Form::FixedSingle);
    EXPECT_TRUE(help.Moveable());
    EXPECT_EQ(help.size(), QSize(700, 447));  // 10500 × 6705 twips
    // Equal minimum and maximum sizes leave Qt no room to resize the window.
    EXPECT_EQ(help.minimumSize(), help.maximumSize()) << "the window can be resized";
    EXPECT_FALSE(help.testAttribute(Qt::WA_SetWindowIcon)) << "an icon of its own";
    EXPECT_EQ(help.BackColor(), kCyan);

    EXPECT_EQ(controlsOf<forms::Label>(help).size(), 43u);
    EXPECT_EQ(controlsOf<forms::Line>(help).size(), 59u);
    EXPECT_EQ(controlsOf<forms::Shape>(help).size(), 22u);
    EXPECT_EQ(controlsOf<forms::Image>(help).size(), 0u);
    // The three kinds add up to 124, the whole stacking order, so the window holds no control of
    // another kind.
    EXPECT_EQ(help.stackingOrder().size(), 43u + 59u + 22u);
}

// The three pieces are Line14, Line23 and the fill of Shape1. All else must match the reference
// control of the same name once it is shifted.
TEST_F(HelpWindow, DiagramIsTheMainWindowsMovedUpAndLeftButForThreePieces) {
    // In twips: 10 pixels to the left and 12 pixels up.
    constexpr float dx = -150, dy = -180;
    for (forms::Line* line : controlsOf<forms::Line>(help)) {
        SCOPED_TRACE(line->name());
        // Controls are paired by name. If the name belonged to another kind of control in the
        // reference, the cast would throw and the test would fail.
        const auto& ref = dynamic_cast<const forms::Line&>(*unmoved.control(line->name()));
        QLineF expected(ref.X1() + dx, ref.Y1() + dy, ref.X2() + dx, ref.Y2() + dy);
        // The plain shift would put both ends 30 twips, or 2 pixels, lower. The stated coordinates
        // replace it, while colour, width and visibility are still compared with the reference.
        if (line->name() == "Line14") {
            expected = {2400, 3270, 2400, 1950};  // the neutral feed's rise, 30 higher
        } else if (line->name() == "Line23") {
            expected = {3480, 3300, 3480, 1260};  // the live riser, 30 lower
        }
        EXPECT_EQ(QLineF(line->X1(), line->Y1(), line->X2(), line->Y2()), expected);
        EXPECT_EQ(line->BorderColor(), ref.BorderColor());
        EXPECT_EQ(line->BorderWidth(), ref.BorderWidth());
        EXPECT_EQ(line->Visible(), ref.Visible());
    }
    for (forms::Shape* shape : controlsOf<forms::Shape>(help)) {
        SCOPED_TRACE(shape->name());
        const auto& ref = dynamic_cast<const forms::Shape&>(*unmoved.control(shape->name()));
        EXPECT_EQ(shape->bounds(), ref.bounds().translated(dx, dy));
        EXPECT_EQ(shape->ShapeKind(), ref.ShapeKind());
        EXPECT_EQ(shape->BorderColor(), ref.BorderColor());
        EXPECT_EQ(shape->BorderWidth(), ref.BorderWidth());
        EXPECT_EQ(shape->FillStyle(), ref.FillStyle());
        // The box takes the window's background colour here, whatever the reference has; its other
        // properties still have to match.
        EXPECT_EQ(shape->FillColor(), shape->name() == "Shape1" ? kCyan : ref.FillColor());
        EXPECT_TRUE(shape->Visible());
    }

    // Where the two changed runs meet their neighbours.
    EXPECT_EQ(help.Line14.Y1(), help.Line8.Y1()) << "the rise leaves the bottom run";
    EXPECT_EQ(help.Line14.Y2(), help.Line16.Y1()) << "the rise reaches the top run";
    // With Line22 at 3270 and Line11 at 1230, the riser runs from 3300 to 1260: each end lies 2
    // pixels below the run it belongs to.
    EXPECT_EQ(help.Line23.Y1(), help.Line22.Y1() + 30);
    EXPECT_EQ(help.Line23.Y2(), help.Line11.Y1() + 30);
    // The fill has to be solid, because the box hides the two texts that lie behind it.
    EXPECT_EQ(help.Shape1.FillStyle(), forms::Shape::Solid);
}

TEST_F(HelpWindow, DiagramIsInItsStartingState) {
    // All four switches open, the live fuse whole, the lamps dark.
    for (const char* closed : {"Line50", "Line51", "Line52", "Line53", "Line54", "Line55"}) {
        EXPECT_FALSE(help.control(closed)->Visible()) << closed << ": a closed blade shows";
    }
    for (const char* open : {"Line29", "Line30", "Line31", "Line35", "Line36", "Line37"}) {
        EXPECT_TRUE(help.control(open)->Visible()) << open << ": an open blade is missing";
    }
    EXPECT_TRUE(help.Line20.Visible());
    for (const forms::Shape* lamp : {&help.Shape4, &help.Shape5, &help.Shape6}) {
        EXPECT_EQ(lamp->FillStyle(), forms::Shape::Transparent) << lamp->name() << " is lit";
    }
}

TEST_F(HelpWindow, PointLabelsAndTheNoteLineLieInFrontOfTheDiagram) {
    const auto& order = help.stackingOrder();
    // Gives a control's place in the stacking order: 0 is the frontmost and a larger number lies
    // further back.
    const auto place = [&](const forms::Control& c) {
        return std::find(order.begin(), order.end(), &c) - order.begin();
    };
    // Starting below every place makes the assertion fail if no label matches at all.
    long rearmostLabel = -1;
    for (forms::Label* label : controlsOf<forms::Label>(help)) {
        const QString text = label->Caption();
        if (text.startsWith(QStringLiteral("故障点")) || text.startsWith(QStringLiteral("电笔")) ||
            label == &help.Label43) {
            rearmostLabel = std::max(rearmostLabel, place(*label));
        }
    }
    // The 34 point labels and the note line are 35 controls. If the rearmost of them is at place
    // 34, they fill places 0 to 34 with nothing in between.
    ASSERT_EQ(rearmostLabel, 34) << "35 labels make the front group";
    long frontmostDrawing = static_cast<long>(order.size());
    for (const forms::Line* line : controlsOf<forms::Line>(help)) {
        frontmostDrawing = std::min(frontmostDrawing, place(*line));
    }
    for (const forms::Shape* shape : controlsOf<forms::Shape>(help)) {
        frontmostDrawing = std::min(frontmostDrawing, place(*shape));
    }
    // The drawing begins directly behind the label group, which keeps every wire and shape from
    // covering a label.
    EXPECT_EQ(frontmostDrawing, 35);
    EXPECT_LT(place(help.Shape1), place(help.Label1)) << "the meter caption shows";
    EXPECT_LT(place(help.Shape1), place(help.Label11)) << "the meter count shows";
}

TEST_F(HelpWindow, DiagramStacksInTheReverseOfTheMainWindowsOrder) {
    // Behind the note line and the 34 point labels: the diagram with its captions, the title
    // and the exit button.
    std::vector<std::string> behind;
    // Place 35 is the first one behind the front group of labels.
    for (std::size_t i = 35; i < help.stackingOrder().size(); ++i) {
        behind.push_back(help.stackingOrder()[i]->name());
    }
    const std::set<std::string> names(behind.begin(), behind.end());
    Form1 main;
    std::vector<std::string> mainOrder;
    for (const forms::Control* c : main.stackingOrder()) {
        // The main window has controls that the help window lacks, so only names found in both are
        // kept. A name missing from the main window leaves its list shorter, and the comparison
        // fails.
        if (names.contains(c->name())) {
            mainOrder.push_back(c->name());
        }
    }
    std::reverse(mainOrder.begin(), mainOrder.end());
    EXPECT_EQ(behind, mainOrder);
}

TEST_F(HelpWindow, PointLabelsNameEveryPointOnce) {
    // 22 fault points and 12 test points make the 34 captions that must appear.
    std::set<QString> expected;
    for (int n = 1; n <= 22; ++n) {
        expected.insert(QStringLiteral("故障点%1").arg(n));
    }
    for (int n = 1; n <= 12; ++n) {
        expected.insert(QStringLiteral("电笔测试点%1").arg(n));
    }
    // A multiset keeps repeats, so a caption used twice makes the comparison fail just as a
    // missing one does.
    std::multiset<QString> found;
    for (const forms::Label* label : controlsOf<forms::Label>(help)) {
        const QString text = label->Caption();
        // Passes over the title, the captions of the diagram, the note line and the exit button,
        // which follow other rules of style.
        if (!expected.contains(text)) {
            continue;
        }
        found.insert(text);
        SCOPED_TRACE(label->name().c_str());
        EXPECT_EQ(label->BackColor(), kCyan);
        EXPECT_EQ(label->BackStyle(), 1);
        EXPECT_EQ(label->BorderStyle(), 0);
        EXPECT_TRUE(label->AutoSize());
        EXPECT_EQ(label->Font().points, forms::defaultFont().points);
        EXPECT_FALSE(label->Font().bold);
        EXPECT_EQ(label->ForeColor(), QColor(0, 0, 0));
    }
    EXPECT_EQ(found, std::multiset<QString>(expected.begin(), expected.end()));
}

TEST_F(HelpWindow, NoLabelOverlapsAnotherOrLeavesTheWindow) {
    const QRectF client(0, 0, 10500, 6705);
    const std::vector<forms::Label*> labels = controlsOf<forms::Label>(help);
    for (const forms::Label* a : labels) {
        EXPECT_TRUE(client.contains(a->bounds())) << a->name();
        EXPECT_TRUE(a->Visible()) << a->name();
        for (const forms::Label* b : labels) {
            if (a != b) {
                EXPECT_FALSE(a->bounds().intersects(b->bounds())) << a->name() << " " << b->name();
            }
        }
    }
    // The note line's text fits its box on one line.
    const QFontMetricsF metrics(forms::toQFont(help.Label43.Font()));
    // The text is measured in pixels, so the width of 6495 twips is converted, to 433 pixels.
    EXPECT_LE(metrics.horizontalAdvance(help.Label43.Caption()), forms::toPixels(6495));
}

TEST_F(HelpWindow, MeterBoxHidesItsCaptionAndCount) {
    // The inside of the box, clear of its 2-pixel border and of the wires that end in it.
    const QRect inside =
        QRect(pixelOf(help.Shape1.bounds().topLeft()), pixelOf(help.Shape1.bounds().bottomRight()))
            .adjusted(4, 4, -4, -4);
    // Counts every pixel that is not exactly the background, not just dark ones, so even a faint
    // trace of the texts is found.
    const auto inkInside = [&](const QImage& image) {
        int ink = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                ink += image.pixelColor(x, y) != kCyan ? 1 : 0;
            }
        }
        return ink;
    };
    EXPECT_EQ(inkInside(shot(help)), 0) << "\"电能表\" or \"123456\" shows through the box";

    // Without the box the two texts do show there, so the check above looks at them.
    help.Shape1.setVisible(false);
    EXPECT_GT(inkInside(shot(help)), 100);
}

TEST_F(HelpWindow, FaultLabelsInterruptTheWireUnderThem) {
    // The rows refer to controls of the fixture's window and own nothing, so hiding a label later
    // affects the same label the row names.
    struct Row {
        const forms::Label& label;
        const forms::Line& wire;  // level, running under the label
    };
    const Row rows[] = {
        {help.Label7, help.Line1},    // 1, incoming live line
        {help.Label8, help.Line15},   // 2, top run of the live feed
        {help.Label9, help.Line11},   // 3 to 6, live bus
        {help.Label10, help.Line11},  //
        {help.Label12, help.Line11},  //
        {help.Label13, help.Line11},  //
        {help.Label15, help.Line2},   // 7, incoming neutral line
        {help.Label16, help.Line8},   // 8, bottom run of the neutral feed
        {help.Label17, help.Line12},  // 9, 11, 13, 15, neutral bus
        {help.Label19, help.Line12},  //
        {help.Label21, help.Line12},  //
        {help.Label23, help.Line12},  //
    };
    // Pixels of the wire's colour on the wire's rows across the label's width.
    const auto wireUnder = [](const QImage& image, const Row& row) {
        const QRectF box = row.label.bounds();
        // The wire is level, so one end gives its pixel row. The rows just above and below are
        // searched as well, to allow for the line's thickness and for rounding.
        const int y = pixelOf({0, row.wire.Y1()}).y();
        int count = 0;
        for (int x = pixelOf(box.topLeft()).x(); x < pixelOf(box.topRight()).x(); ++x) {
            for (int dy = -1; dy <= 1; ++dy) {
                count += near(image.pixelColor(x, y + dy), row.wire.BorderColor()) ? 1 : 0;
            }
        }
        return count;
    };
    const QImage withLabels = shot(help);
    for (const Row& row : rows) {
        const QRectF box = row.label.bounds();
        // A label that missed its wire would pass the next check for nothing, so the wire must run
        // strictly between the label's top and bottom.
        ASSERT_TRUE(box.top() < row.wire.Y1() && row.wire.Y1() < box.bottom())
            << row.label.name() << " does not lie on its wire";
        EXPECT_EQ(wireUnder(withLabels, row), 0) << "the wire shows through " << row.label.name();
        // Where the wire runs, the label's background shows between its characters.
        const int y = pixelOf({0, row.wire.Y1()}).y();
        // Finding no wire colour is not enough: the row must also show the background, as it does
        // when the label paints its own box over the wire.
        int background = 0;
        for (int x = pixelOf(box.topLeft()).x(); x < pixelOf(box.topRight()).x(); ++x) {
            background += withLabels.pixelColor(x, y) == kCyan ? 1 : 0;
        }
        EXPECT_GT(background, 0) << row.label.name();
    }
    for (const Row& row : rows) {
        // Row holds const references, but the labels are ordinary members of the window, so
        // casting the const away is allowed. The labels are all hidden before the second picture
        // is taken.
        const_cast<forms::Label&>(row.label).setVisible(false);
    }
    const QImage withoutLabels = shot(help);
    for (const Row& row : rows) {
        // The counterpart of the first check: with the labels gone, the same search must find the
        // wire, which shows that it looks in the right place.
        EXPECT_GT(wireUnder(withoutLabels, row), forms::toPixels(row.label.Width()) / 2)
            << "no wire under " << row.label.name();
    }
}

TEST_F(HelpWindow, ExitButtonClosesAtItsFirstClick) {
    EXPECT_EQ(help.Label14.Caption(), QStringLiteral("退出"));
    EXPECT_EQ(help.Label14.ForeColor(), QColor(255, 0, 0));
    EXPECT_EQ(help.Label14.BackColor(), QColor(224, 224, 224));
    EXPECT_EQ(help.Label14.BorderStyle(), 1);
    EXPECT_EQ(help.Label14.Alignment(), forms::Label::Centred);

    int unloads = 0;
    help.Unload = [&](short&) { ++unloads; };
    help.show();
    // Taken before the first click, so that both clicks land on the same point even though the
    // window has gone by the second.
    const QPointF button = help.Label14.bounds().center();
    click(help, button);
    EXPECT_FALSE(help.isLoaded());
    EXPECT_FALSE(help.isVisible());
    click(help, button);  // the second click of a double click
    EXPECT_EQ(unloads, 1);
}

TEST_F(HelpWindow, ClicksElsewhereDoNothing) {
    help.show();
    for (forms::Label* label : controlsOf<forms::Label>(help)) {
        // The exit button is the one label that is meant to close the window.
        if (label == &help.Label14) {
            continue;
        }
        EXPECT_FALSE(label->Click) << label->name() << " has a handler";
        for (QPointF at : pointsIn(label->bounds())) {
            click(help, at);
            ASSERT_TRUE(help.isLoaded()) << "a click on " << label->name() << " closed the window";
        }
    }
    // The window's surface, a wire, a lamp and the meter box.
    for (QPointF at : {QPointF(15, 15), QPointF(3000, 1230), QPointF(4710, 3510),
                       QPointF(1400, 1800), QPointF(10485, 6690)}) {
        click(help, at);
        ASSERT_TRUE(help.isLoaded()) << "a click at " << at.x() << "," << at.y();
    }
    EXPECT_TRUE(help.isVisible());
    // None of the clicks may close the window, so the test unloads it itself.
    help.unload();
}

// ---- What the closing screen draws ----

TEST(ClosingScreen, WelcomeTextBreaksIntoTwoCentredLinesInsideItsBox) {
    Form4 closing;
    const QImage image = shot(closing);
    // The far corner is moved in by one pixel because a QRect built from two points includes both.
    // The box covers columns 122 to 342 and rows 140 to 194: 221 by 55 pixels.
    const QRect box(pixelOf({1830, 2100}), pixelOf({1830 + 3315, 2100 + 825}) - QPoint(1, 1));
    // The picture has dark pixels of its own, which must not be taken for text.
    const QRect picture(0, 0, 75, 100);

    // Rows of ink inside the box, gathered into bands of text lines.
    struct Band {
        int top, bottom, left, right;
    };
    std::vector<Band> bands;
    // With -2, ink on row 0 would still open a new band. With -1, row 0 would count as the row
    // after it, and bands.back() would be called on an empty list.
    int lastInkRow = -2;
    // Rows are scanned from top to bottom, since the grouping relies on ink rows arriving in
    // rising order.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!isInk(image.pixelColor(x, y)) || picture.contains(x, y)) {
                continue;
            }
            // Two lines of this font are a few pixels taller than the stored box: the second
            // is written on whole below it rather than cut off.
            ASSERT_TRUE(x >= box.left() && x <= box.right() && y >= box.top() &&
                        y <= box.bottom() + 8)
                << "ink outside the text's box at " << x << "," << y;
            // A band goes on while ink is on the same row or the next one; a single row without
            // ink ends it, and the next ink opens another.
            if (y != lastInkRow && y != lastInkRow + 1) {
                bands.push_back({y, y, x, x});
            }
            Band& band = bands.back();
            band.bottom = y;
            band.left = std::min(band.left, x);
            band.right = std::max(band.right, x);
            lastInkRow = y;
        }
    }
    ASSERT_EQ(bands.size(), 2u) << "the welcome text is not on two lines";
    EXPECT_NEAR(bands[1].bottom - bands[1].top, bands[0].bottom - bands[0].top, 3)
        << "the second line is not whole";
    // In bold each character takes a pixel more: 30 px a full-width one, 15.5 px a Latin letter
    // at 29 px. "欢迎使用Varnelo" (228.5 px) is wider than the box (221 px), so the text breaks
    // after 欢迎使用 (120 px) and Varnelo课件 (168.5 px) is the second line.
    EXPECT_LT(bands[0].right - bands[0].left, bands[1].right - bands[1].left)
        << "the break is not where the box's width runs out";
    for (const Band& band : bands) {
        // Both margins count the free pixels between the box's edge and the ink. The widths given
        // above leave about 50 on either side of the first line and 26 on either side of the
        // second.
        const int leftMargin = band.left - box.left();
        const int rightMargin = box.right() - band.right;
        EXPECT_GT(leftMargin, 0);
        EXPECT_GT(rightMargin, 0);
        EXPECT_NEAR(leftMargin, rightMargin, 3) << "a line is not centred";
    }
}

TEST(ClosingScreen, PictureStandsStillAtTheTopLeftCornerOverTheBackground) {
    const QImage cartoon = assets::closingCartoon();
    ASSERT_EQ(cartoon.size(), QSize(75, 100));
    Form4 closing;
    const QImage image = shot(closing);
    int clear = 0;
    for (int y = 0; y < cartoon.height(); ++y) {
        for (int x = 0; x < cartoon.width(); ++x) {
            const QColor source = cartoon.pixelColor(x, y);
            // Each source pixel must either be fully transparent and show the background, or
            // appear in its exact colour; a half-transparent one would be blended and fail.
            if (source.alpha() == 0) {
                ++clear;
                ASSERT_EQ(image.pixelColor(x, y), kCyan) << "not see-through at " << x << "," << y;
            } else {
                ASSERT_EQ(image.pixelColor(x, y).rgb(), source.rgb()) << "at " << x << "," << y;
            }
        }
    }
    // The two counts make sure that both branches above were used, so that neither a fully opaque
    // nor an empty picture can pass.
    EXPECT_GT(clear, 0) << "the picture has no transparent colour";
    EXPECT_LT(clear, 75 * 100) << "the picture is empty";
    // Neither stretched nor tiled: the background beyond its right and bottom edges.
    for (int y = 0; y < 120; ++y) {
        // Column 75 is the first one to the right of the picture. The check goes 20 rows past its
        // bottom edge, so it takes in the corner as well.
        ASSERT_EQ(image.pixelColor(75, y), kCyan) << "right of the picture, row " << y;
    }
    for (int x = 0; x < 100; ++x) {
        ASSERT_EQ(image.pixelColor(x, 100), kCyan) << "below the picture, column " << x;
    }
    // The picture's size is converted to twips, 1125 by 1500, to match the label's box.
    EXPECT_FALSE(QRectF(0, 0, 75 * 15, 100 * 15).intersects(closing.Label2.bounds()))
        << "the picture covers the welcome text";
}

}  // namespace
