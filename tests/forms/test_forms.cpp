// The forms layer on a small window of its own: pointer routing, the automatic drag of images,
// painting in stacking order, the life of a form and its timers, and the double click whose
// first click closes a window.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "forms/form.h"
#include "forms/image.h"
#include "forms/label.h"
#include "forms/line.h"
#include "forms/shape.h"
#include "forms/timer.h"

namespace {

// A window of 3000 × 1500 twips (200 × 100 px):
//
//   (0,0)
//     +---------------------------------------------+
//     |  [Label A 300..900 × 300..600]              |
//     |  ======= Line from (150,450) to (2850,450) =|   the line runs under the label
//     |                 (Shape 1200..1800 × 300..900)
//     |  [Image 2100..2700 × 300..900, drag mode 1] |
//     |  (Hidden label 1200..1800 × 1000..1300)     |
//     +---------------------------------------------+
class Window : public forms::Form {
  public:
    Window() : forms::Form("Window") {
        setClientSize(3000, 1500);
        setBackColor(QColor(128, 255, 255));
        label.setBox(300, 300, 600, 300);
        label.setBackStyle(0);
        line.set(150, 450, 2850, 450, QColor(192, 0, 0), 2);
        shape.setBox(1200, 300, 600, 600);
        image.setBox(2100, 300, 600, 600);
        image.setDragMode(1);
        image.setStretch(true);
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(QColor(0, 128, 0));
        image.setPicture(picture);
        hidden.setBox(1200, 1000, 600, 300);
        hidden.setVisible(false);
        setStackingOrder({"label", "hidden", "image", "shape", "line"});

        label.Click = [this] { events.push_back("label click"); };
        hidden.Click = [this] { events.push_back("hidden click"); };
        image.Click = [this] { events.push_back("image click"); };
        Click = [this] { events.push_back("form click"); };
        label.MouseMove = [this](int, int, float x, float y) { moves.push_back({"label", x, y}); };
        image.MouseMove = [this](int, int, float x, float y) { moves.push_back({"image", x, y}); };
        MouseMove = [this](int, int, float x, float y) { moves.push_back({"form", x, y}); };
        DragDrop = [this](forms::Control& source, float x, float y) {
            drops.push_back({source.name(), x, y});
        };
    }

    void click(QPointF at) {
        pointerPress(at);
        pointerRelease(at);
    }

    forms::Label label{*this, "label"};
    forms::Label hidden{*this, "hidden"};
    forms::Image image{*this, "image"};
    forms::Shape shape{*this, "shape"};
    forms::Line line{*this, "line"};

    struct Event {
        std::string who;
        float x, y;
    };
    std::vector<std::string> events;
    std::vector<Event> moves;
    std::vector<Event> drops;
};

TEST(PointerRouting, ClickGoesToTheTopmostVisibleLabelOrImageElseTheSurface) {
    const struct {
        QPointF at;
        const char* expected;
    } cases[] = {
        {{600, 450}, "label click"},   // over the line: the label in front of it takes it
        {{600, 350}, "label click"},   // transparent, no text: still the label
        {{1500, 600}, "form click"},   // a shape takes no pointer
        {{1500, 450}, "form click"},   // nor does a line
        {{1500, 1100}, "form click"},  // a hidden label takes nothing
        {{100, 100}, "form click"},
        {{300, 300}, "label click"},  // a box covers its top-left edge...
        {{900, 450}, "form click"},   // ...and not its right edge
    };
    for (const auto& c : cases) {
        Window w;
        w.click(c.at);
        ASSERT_EQ(w.events.size(), 1u) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(w.events[0], c.expected) << c.at.x() << "," << c.at.y();
    }
}

TEST(PointerRouting, PressAndReleaseMustMeetOnTheSameControl) {
    Window w;
    w.pointerPress({600, 450});
    w.pointerRelease({1500, 600});
    w.pointerPress({1500, 600});
    w.pointerRelease({600, 450});
    w.pointerPress({600, 450}, Qt::RightButton);
    w.pointerRelease({600, 450}, Qt::RightButton);
    EXPECT_TRUE(w.events.empty());
}

TEST(PointerRouting, MouseMoveGivesControlOrWindowCoordinates) {
    Window w;
    w.pointerMove({450, 420});
    w.pointerMove({2400, 600});
    w.pointerMove({1500, 450});
    ASSERT_EQ(w.moves.size(), 3u);
    EXPECT_EQ(w.moves[0].who, "label");
    EXPECT_FLOAT_EQ(w.moves[0].x, 150);
    EXPECT_FLOAT_EQ(w.moves[0].y, 120);
    EXPECT_EQ(w.moves[1].who, "image");
    EXPECT_FLOAT_EQ(w.moves[1].x, 300);
    EXPECT_FLOAT_EQ(w.moves[1].y, 300);
    EXPECT_EQ(w.moves[2].who, "form");
    EXPECT_FLOAT_EQ(w.moves[2].x, 1500);
    EXPECT_FLOAT_EQ(w.moves[2].y, 450);
}

TEST(AutomaticDrag, ReleaseOverSurfaceLineOrShapeDropsWithThePosition) {
    const QPointF targets[] = {{100, 1400}, {1000, 450}, {1500, 600}, {1500, 1100}};
    for (QPointF target : targets) {
        Window w;
        w.pointerPress({2400, 600});
        w.pointerMove({1800, 800});
        w.pointerRelease(target);
        ASSERT_EQ(w.drops.size(), 1u) << target.x() << "," << target.y();
        EXPECT_EQ(w.drops[0].who, "image");
        EXPECT_FLOAT_EQ(w.drops[0].x, target.x());
        EXPECT_FLOAT_EQ(w.drops[0].y, target.y());
        EXPECT_TRUE(w.events.empty()) << "a drag is no click";
        EXPECT_EQ(w.dragSource(), nullptr);
    }
}

TEST(AutomaticDrag, ReleaseOverALabelAnImageOrOutsideDropsNothing) {
    const QPointF targets[] = {
        {600, 450},   // the label (over the line)
        {2200, 400},  // the dragged image itself
        {3100, 700},  // outside the window
        {-15, 700},
    };
    for (QPointF target : targets) {
        Window w;
        w.pointerPress({2400, 600});
        w.pointerMove(target);
        w.pointerRelease(target);
        EXPECT_TRUE(w.drops.empty()) << target.x() << "," << target.y();
        EXPECT_TRUE(w.events.empty()) << target.x() << "," << target.y();
    }
}

TEST(AutomaticDrag, TheOutlineFollowsThePointerAndTheImageStays) {
    Window w;
    w.pointerPress({2400, 600});  // grabbed 300, 300 inside the image
    ASSERT_EQ(w.dragSource(), &w.image);
    w.pointerMove({1000, 1000});
    EXPECT_EQ(w.dragOutline(), QRectF(700, 700, 600, 600));
    EXPECT_FLOAT_EQ(w.image.Left(), 2100);
    EXPECT_FLOAT_EQ(w.image.Top(), 300);
    EXPECT_TRUE(w.moves.empty()) << "no pointer moves reach controls while dragging";
    w.pointerRelease({1000, 1000});
    EXPECT_FLOAT_EQ(w.image.Left(), 2100) << "only the drop handler moves a tool";
}

TEST(Painting, ControlsArePaintedInStackingOrderAndCirclesStayRound) {
    forms::Form w("Paint");
    w.setClientSize(3000, 1500);
    w.setBackColor(QColor(128, 255, 255));
    forms::Label front(w, "front");
    forms::Label back(w, "back");
    forms::Shape circle(w, "circle");
    front.setBox(150, 150, 600, 600);
    front.setBackColor(QColor(255, 0, 0));
    back.setBox(450, 450, 600, 600);
    back.setBackColor(QColor(0, 0, 255));
    circle.setBox(1500, 150, 1200, 600);  // 80 × 40 px: a circle 40 px across
    circle.setKind(forms::Shape::Circle);
    circle.setFillStyle(forms::Shape::Solid);
    circle.setFillColor(QColor(0, 0, 0));
    w.setStackingOrder({"front", "back", "circle"});
    const QImage shot = w.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(200, 100));
    EXPECT_EQ(shot.pixelColor(35, 35), QColor(255, 0, 0)) << "front covers back";
    EXPECT_EQ(shot.pixelColor(60, 60), QColor(0, 0, 255));
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(128, 255, 255));
    EXPECT_EQ(shot.pixelColor(140, 30), QColor(0, 0, 0)) << "the circle's centre";
    EXPECT_EQ(shot.pixelColor(105, 30), QColor(128, 255, 255)) << "not an ellipse";
    EXPECT_EQ(shot.pixelColor(175, 30), QColor(128, 255, 255)) << "not an ellipse";
}

TEST(Painting, AnAutoSizedLabelTakesTheSizeOfItsText) {
    forms::Form w("Text");
    forms::Label label(w, "label");
    label.setBox(300, 300, 9000, 9000);
    label.setAutoSize(true);
    label.setCaption(QStringLiteral("火线"));
    const float two = label.Width();
    label.setCaption(QStringLiteral("火线火线"));
    EXPECT_GT(two, 0);
    EXPECT_FLOAT_EQ(label.Width(), 2 * two);
    EXPECT_FLOAT_EQ(label.Left(), 300);
    EXPECT_LT(label.Height(), 600);
}

// A button's border keeps its text 2 pixels clear on each side: the same text with a border is
// 4 pixels (60 twips) wider, and its text starts 2 pixels further in.
TEST(Painting, ABorderedAutoSizedLabelIsFourPixelsWiderWithItsTextTwoPixelsIn) {
    forms::Form w("Padding");
    w.setClientSize(3000, 1500);
    w.setBackColor(QColor(128, 255, 255));
    forms::Label plain(w, "plain");
    forms::Label bordered(w, "bordered");
    plain.setBox(150, 150, 0, 0);
    bordered.setBox(150, 750, 0, 0);
    bordered.setBorderStyle(1);
    for (forms::Label* label : {&plain, &bordered}) {
        label->setFont({QStringLiteral("宋体"), 14.25, false});
        label->setForeColor(QColor(255, 0, 0));
        label->setBackColor(QColor(224, 224, 224));
        label->setAutoSize(true);
        label->setCaption(QStringLiteral("帮助"));
    }
    w.setStackingOrder({"plain", "bordered"});
    EXPECT_FLOAT_EQ(bordered.Width() - plain.Width(), 60);

    // The first column from the box's left where the red text shows.
    const QImage shot = w.grab().toImage();
    const auto textStart = [&](const forms::Label& label) {
        const QRect box = forms::pixelRect(label.bounds()).toRect();
        for (int x = box.left(); x <= box.right(); ++x) {
            for (int y = box.top(); y <= box.bottom(); ++y) {
                const QColor c = shot.pixelColor(x, y);
                if (c.red() - c.green() > 60) {
                    return x - box.left();
                }
            }
        }
        return -1;
    };
    ASSERT_GE(textStart(plain), 0) << "no text shows";
    EXPECT_EQ(textStart(bordered) - textStart(plain), 2);
}

TEST(FormLife, UnloadRaisesUnloadAndCancelKeepsTheForm) {
    forms::Form w("Life");
    int loads = 0, unloads = 0;
    short answer = 1;
    w.Load = [&] { ++loads; };
    w.Unload = [&](short& Cancel) {
        ++unloads;
        Cancel = answer;
    };
    w.show();
    w.show();
    EXPECT_EQ(loads, 1);
    w.unload();
    EXPECT_TRUE(w.isLoaded());
    EXPECT_TRUE(w.isVisible());
    answer = 0;
    w.unload();
    EXPECT_FALSE(w.isLoaded());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(unloads, 2);
    w.show();
    EXPECT_EQ(loads, 1) << "an unloaded form stays gone";
}

TEST(FormLife, ModalShowReturnsOnceTheFormHasBeenUnloaded) {
    forms::Form owner("Owner");
    owner.show();
    forms::Form modal("Modal");
    bool unloadedInside = false;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(modal.isVisible());
        modal.unload();
        unloadedInside = true;
    });
    modal.showModal();
    EXPECT_TRUE(unloadedInside);
    EXPECT_FALSE(modal.isLoaded());
    EXPECT_TRUE(owner.isLoaded());
}

TEST(FormLife, TheLastUnloadEndsTheRunAndTheCloseBoxUnloads) {
    int ends = 0;
    forms::Form::onLastFormUnloaded([&] { ++ends; });
    {
        forms::Form a("A");
        forms::Form b("B");
        a.show();
        b.show();
        ASSERT_EQ(forms::Form::loadedForms(), 2);
        a.close();  // the close box
        EXPECT_FALSE(a.isLoaded());
        EXPECT_FALSE(a.isVisible());
        EXPECT_EQ(ends, 0);
        b.unload();
        EXPECT_EQ(forms::Form::loadedForms(), 0);
        EXPECT_EQ(ends, 1);
    }
    forms::Form::onLastFormUnloaded(nullptr);
}

TEST(FormTimers, StartAtTheFirstShowAndStopAtUnload) {
    forms::Form w("Clock");
    forms::Timer timer(w, "Timer1", 1000);
    w.load();
    EXPECT_FALSE(timer.isTicking());
    w.show();
    EXPECT_TRUE(timer.isTicking());
    w.hide();
    EXPECT_TRUE(timer.isTicking()) << "a hidden form's timer goes on";
    w.unload();
    EXPECT_FALSE(timer.isTicking());
}

// ---- Double clicks whose first click closes a window ----

// A mouse event as the window system hands it to the toolkit (the way QTest drives a window),
// at a point in pixels of the window's client area and a time in milliseconds: the toolkit
// itself then makes the press of a double click into a double-click event, as on a desktop.
void send(forms::Form& window, QEvent::Type type, QPointF at, int ms,
          Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
    qt_handleMouseEvent(window.windowHandle(), at, window.mapToGlobal(at), held,
                        type == QEvent::MouseMove ? Qt::NoButton : button, type, Qt::NoModifier,
                        ms);
}

void click(forms::Form& window, QPointF at, int pressMs, int releaseMs,
           Qt::MouseButton button = Qt::LeftButton) {
    send(window, QEvent::MouseButtonPress, at, pressMs, button);
    send(window, QEvent::MouseButtonRelease, at, releaseMs, button);
}

// Two windows of 200 × 100 px one over the other, as the help window stands over the main
// window: a click on the upper window's button closes it, and under it, on the same pixels,
// the lower window's button counts its clicks. Both buttons span 80..120 × 30..60 px.
class OneOverTheOther {
  public:
    OneOverTheOther() {
        for (forms::Form* w : {&lower, &upper}) {
            w->setClientSize(3000, 1500);
            w->setStackingOrder({"button"});
        }
        lowerButton.setBox(1200, 450, 600, 450);
        upperButton.setBox(1200, 450, 600, 450);
        lowerButton.Click = [this] { ++lowerClicks; };
        upperButton.Click = [this] { upper.unload(); };
        lower.show();
        upper.show();
    }

    static constexpr QPointF kButton{100, 45};

    forms::Form lower{"Lower"};
    forms::Label lowerButton{lower, "button"};
    forms::Form upper{"Upper"};
    forms::Label upperButton{upper, "button"};
    int lowerClicks = 0;
};

// The toolkit counts a second press as a double click when it comes less than the double-click
// interval after the first press, by the events' own times, with the same button, and the
// pointer has not been more than the double-click distance away from the first press on
// either axis. The second press of a double click whose first click closed a window reaches
// nothing; any other press reaches the window under it.
TEST(ClosingDoubleClick, TheSecondPressIsSwallowedExactlyWhenTheToolkitCountsADoubleClick) {
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(400);
    const int d = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    ASSERT_GT(d, 0);
    const struct {
        const char* what;
        int held;      // the first click, from press to release, in ms
        int apart;     // from the first press to the second, in ms
        QPointF away;  // the second press from the first, in px
        bool swallowed;
    } cases[] = {
        {"a quick double click", 60, 200, {0, 0}, true},
        {"a slow click: held 300 ms, pressed again 280 ms on", 300, 580, {0, 0}, false},
        {"press to press 1 ms under the interval", 100, 399, {0, 0}, true},
        {"press to press at the interval", 100, 400, {0, 0}, false},
        {"the distance to the right", 60, 200, {double(d), 0}, true},
        {"one past the distance to the right", 60, 200, {d + 1.0, 0}, false},
        {"one past the distance to the left", 60, 200, {-d - 1.0, 0}, false},
        {"the distance up", 60, 200, {0, -double(d)}, true},
        {"one past the distance down", 60, 200, {0, d + 1.0}, false},
        {"the distance on both axes: twice it in all", 60, 200, {double(d), double(d)}, true},
    };
    int t = 100000;
    for (const auto& c : cases) {
        t += 10000;  // far from the case before: no double click across cases
        OneOverTheOther w;
        const QPointF at = OneOverTheOther::kButton;
        ASSERT_EQ(w.upper.mapToGlobal(at), w.lower.mapToGlobal(at)) << "the windows do not overlap";
        click(w.upper, at, t, t + c.held);
        ASSERT_FALSE(w.upper.isVisible()) << c.what << ": the first click did not close it";
        click(w.lower, at + c.away, t + c.apart, t + c.apart + 50);
        EXPECT_EQ(w.lowerClicks, c.swallowed ? 0 : 1) << c.what;
    }
}

TEST(ClosingDoubleClick, WhereThePointerGoesAndWhatComesBetweenThePressesCounts) {
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(400);
    const int d = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    const QPointF at = OneOverTheOther::kButton;
    using Step = std::function<void(OneOverTheOther&, int t)>;
    const Step nothing = [](OneOverTheOther&, int) {};
    const Step strayAndBack = [&](OneOverTheOther& w, int t) {
        forms::Form& under = w.upper.isVisible() ? w.upper : w.lower;
        send(under, QEvent::MouseMove, at + QPointF(0, d + 1.0), t + 20);
        send(under, QEvent::MouseMove, at, t + 40);
    };
    const struct {
        const char* what;
        // While the first click is held (pressed at t, released at t + 60), and after it,
        // before a left click on the lower button at t + 200.
        Step whileHeld, afterwards;
        int clicks;  // that reach the lower button
    } cases[] = {
        {"nothing: a double click", nothing, nothing, 0},
        {"the pointer strays one past the distance and back while the first click is held",
         strayAndBack, nothing, 1},
        {"the pointer strays one past the distance and back after the first click", nothing,
         [&](OneOverTheOther& w, int t) { strayAndBack(w, t + 60); }, 1},
        {"a right click at t + 100: the left press is no double click", nothing,
         [&](OneOverTheOther& w, int t) { click(w.lower, at, t + 100, t + 120, Qt::RightButton); },
         1},
        {"a press swallowed at t + 100: the next press starts afresh", nothing,
         [&](OneOverTheOther& w, int t) { click(w.lower, at, t + 100, t + 120); }, 1},
    };
    int t = 300000;
    for (const auto& c : cases) {
        t += 10000;
        OneOverTheOther w;
        send(w.upper, QEvent::MouseButtonPress, at, t);
        c.whileHeld(w, t);
        send(w.upper, QEvent::MouseButtonRelease, at, t + 60);
        ASSERT_FALSE(w.upper.isVisible()) << c.what << ": the first click did not close it";
        c.afterwards(w, t);
        click(w.lower, at, t + 200, t + 250);
        EXPECT_EQ(w.lowerClicks, c.clicks) << c.what;
    }
}

// A click that opens a window modally is in hand only while its own release is handled: a close
// inside the modal loop that is no click (the keyboard, a task bar) is no click of it, and once
// the loop is over the click is in hand again, for a window its handler then closes.
TEST(ClosingDoubleClick, AClickThatOpensAModalWindowIsInHandOnlyOutsideItsLoop) {
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(400);
    const QPointF at = OneOverTheOther::kButton;
    int t = 500000;
    {
        // The lower button opens the upper window modally, which the keyboard closes; the next
        // click on the lower button, pressed 300 ms after the first, is a click of its own.
        OneOverTheOther w;
        w.upper.hide();
        w.lowerButton.Click = [&] {
            if (++w.lowerClicks == 1) {
                QTimer::singleShot(0, [&] { w.upper.close(); });
                w.upper.showModal();
            }
        };
        click(w.lower, at, t, t + 60);
        ASSERT_TRUE(w.upper.wasUnloaded());
        click(w.lower, at, t + 300, t + 350);
        EXPECT_EQ(w.lowerClicks, 2) << "the click after the modal window was swallowed";
    }
    t += 10000;
    {
        // The upper button opens a modal window, closed by the keyboard, then closes its own
        // window: the second press of that double click, 200 ms on, reaches nothing below.
        OneOverTheOther w;
        forms::Form modal("Modal");
        modal.setClientSize(3000, 1500);  // over the other two, the pointer inside it
        w.upperButton.Click = [&] {
            QTimer::singleShot(0, [&] { modal.close(); });
            modal.showModal();
            w.upper.unload();
        };
        click(w.upper, at, t, t + 60);
        ASSERT_FALSE(w.upper.isVisible());
        click(w.lower, at, t + 200, t + 250);
        EXPECT_EQ(w.lowerClicks, 0)
            << "the second press of the double click reached the window below";
    }
}

TEST(FormWindow, FixedSingleBorderHasFixedClientSizeAndNoMinMaxButtons) {
    forms::Form w("Fixed");
    w.setBorder(forms::Form::FixedSingle);
    w.setClientSize(10410, 6780);
    EXPECT_EQ(w.size(), QSize(694, 452));
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
    forms::Form s("Sizable");
    s.setClientSize(7275, 5505);
    EXPECT_EQ(s.size(), QSize(485, 367));
    EXPECT_NE(s.minimumSize(), s.maximumSize());
}

}  // namespace
