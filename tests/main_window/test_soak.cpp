// A long run of random events on the real windows: clicks anywhere on the main window, drags
// of either tool from anywhere to anywhere, timer ticks, the help window opened and closed.
// After every event the main window must still keep its promises. Reproducible: the seed is
// printed with every failure, and VARNELO_SOAK_SEED / VARNELO_SOAK_EVENTS set seed and length.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>

#include "main_window/circuit.h"
#include "main_window/form1.h"
#include "main_window/points.h"
#include "support/windows.h"

namespace {

using testing_support::click;

// The fallback applies only while the variable is unset. Text that is set is read as a decimal
// number, and text with no leading digits gives 0.
long envOr(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::strtol(value, nullptr, 10) : fallback;
}

// Drives one main window. Each round must go step(), broken(), count(): step() records what held
// before the event, the other two compare that with the window afterwards, and the next step()
// overwrites the record.
class Soak {
  public:
    explicit Soak(std::uint32_t seed) : random_(seed), w_(testing_support::startMainWindow()) {}

    // One random event; returns what it was, for the failure message.
    std::string step() {
        // These must be taken before the event, because broken() and count() look for changes
        // against them.
        wasBlown_ = w_->Line62.Visible();
        lastCount_ = w_->meterCount;
        // Cleared each time, so that a tick following a switch click is not held to the toggle
        // promise of that click.
        toolsBack_ = false;
        switchClicked_ = nullptr;
        std::ostringstream what;
        // Of the hundred equally likely values, 0 to 39 click, 40 to 79 drag, 80 to 98 tick and 99
        // opens the help window.
        const int kind = pick(0, 99);
        if (kind < 40) {
            // Half the clicks anywhere, half somewhere on a switch or the tools-back button.
            const QPointF at = pick(0, 1) == 0 ? anywhere() : onAClickTarget();
            if (onExitButton(at)) {
                what << "tick (instead of a click on the exit button)";
                w_->Timer1_Timer();
            } else if (onHelpButton(at)) {
                // count() recognises help events by the prefix "help", so this text and the one in
                // the last branch must keep starting with it.
                what << "help opened and closed";
                openAndCloseHelp();
            } else {
                what << "click at " << at.x() << "," << at.y();
                // The target is looked up and the switch's old value saved before the click
                // changes anything; broken() then checks the new value against the old one.
                const forms::Control* target = w_->pointerTarget(at);
                toolsBack_ = target == &w_->Label13;
                switchClicked_ = switchOf(target);
                switchWas_ = switchClicked_ != nullptr ? (*w_).*switchClicked_ : 0;
                click(*w_, at);
            }
        } else if (kind < 80) {
            forms::Image& tool = pick(0, 1) == 0 ? w_->Image1 : w_->Image2;
            // Both ends of a pick are included, hence the minus one: a tool 300 wide is grabbed at
            // an offset from 0 to 299, which lies inside its bounds.
            const QPointF from =
                tool.bounds().topLeft() + QPointF(pick(0, static_cast<int>(tool.Width()) - 1),
                                                  pick(0, static_cast<int>(tool.Height()) - 1));
            // Mostly onto the points' neighbourhood, sometimes anywhere.
            const QPointF to = pick(0, 3) == 0 ? anywhere() : nearAPoint();
            what << "drag " << tool.name() << " from " << from.x() << "," << from.y() << " to "
                 << to.x() << "," << to.y();
            // A drag is the full sequence of press, move with the left button held, and release at
            // the point where the move ended.
            w_->pointerPress(from);
            w_->pointerMove(to, Qt::LeftButton);
            w_->pointerRelease(to);
        } else if (kind < 99) {
            what << "tick";
            w_->Timer1_Timer();
        } else {
            what << "help opened and closed";
            openAndCloseHelp();
        }
        return what.str();
    }

    // How often the run reached the states worth reaching.
    struct Tally {
        long blows = 0, toolsBack = 0, helps = 0, switchClicks = 0, penOnPoint = 0, litTicks = 0;
    } tally;
    // Runs only after broken() came back empty, so the tally covers just the events that kept the
    // promises.
    void count(const std::string& event) {
        const Form1& w = *w_;
        // Counts the change from whole to blown, not the events that pass while the fuse stays
        // blown.
        tally.blows += (!wasBlown_ && w.Line62.Visible()) ? 1 : 0;
        tally.toolsBack += toolsBack_ ? 1 : 0;
        tally.helps += event.rfind("help", 0) == 0 ? 1 : 0;
        tally.switchClicks += switchClicked_ != nullptr ? 1 : 0;
        // Counts events rather than arrivals: a pen left on one test point for fifty events adds
        // fifty.
        tally.penOnPoint += w.penNo != 0 ? 1 : 0;
        // The exact comparison leaves out the ticks that stood in for an exit click, since their
        // text is longer than "tick".
        tally.litTicks += (event == "tick" && w.meterCount > lastCount_) ? 1 : 0;
    }

    // Every promise the main window keeps after any event; empty when all hold.
    std::string broken() {
        const Form1& w = *w_;
        std::ostringstream out;
        // Collects the failures instead of stopping at the first, so one message lists every
        // promise the event broke.
        auto require = [&](bool ok, const char* promise) {
            if (!ok)
                out << promise << "; ";
        };
        // Each switch's drawing mirrors its variable.
        const struct {
            std::int16_t v;
            std::vector<const forms::Line*> open, closed;
        } switches[] = {
            {w.mainSwitch, {&w.Line29, &w.Line30, &w.Line31}, {&w.Line50, &w.Line51, &w.Line52}},
            {w.switch1, {&w.Line35}, {&w.Line53}},
            {w.switch2, {&w.Line36}, {&w.Line54}},
            {w.switch3, {&w.Line37}, {&w.Line55}},
        };
        for (const auto& s : switches) {
            require(s.v == 0 || s.v == 1, "a switch holds 0 or 1");
            for (auto* l : s.open)
                require(l->Visible() == (s.v == 0), "open blades mirror");
            for (auto* l : s.closed)
                require(l->Visible() == (s.v != 0), "closed blades mirror");
        }
        if (switchClicked_ != nullptr) {
            // A switch that held 0 must now hold 1, and one that held anything else must hold 0.
            require(w.*switchClicked_ == (switchWas_ == 0 ? 1 : 0), "a click toggles its switch");
        }
        if (switchClicked_ != nullptr || toolsBack_) {
            require(w.penNo == 0, "a switch click and tools-back send the pen to rest");
        }
        if (toolsBack_) {
            require(w.faultNo == 0, "tools-back clears the fault");
        }
        const bool blown = w.Line62.Visible();
        require(w.Line63.Visible() == blown && w.Line20.Visible() == !blown,
                "the fuse is drawn whole or blown");
        // The fuse may go from blown to whole only in an event that clicked the tools-back button.
        require(!(wasBlown_ && !blown && !toolsBack_), "a blown fuse stays blown");
        // The expected result is worked out afresh from the window's present state, whatever chain
        // of events led there.
        const circuit::Outcome expected = circuit::evaluate(
            {w.mainSwitch, w.switch1, w.switch2, w.switch3, w.faultNo, w.penNo, blown});
        require(expected.lampLit[0] == (w.Shape4.FillStyle() == 0) &&
                    expected.lampLit[1] == (w.Shape5.FillStyle() == 0) &&
                    expected.lampLit[2] == (w.Shape6.FillStyle() == 0),
                "the lamps follow the circuit");
        // The drawn fuse state was itself an input to evaluate(), so this also demands that the
        // window has settled: an outcome that differs from the drawing means a step is still due.
        require(blown == expected.fuseStep, "the fuse follows the circuit");
        const forms::Image* holders[] = {&w.Image3, &w.Image4, &w.Image5, &w.Image6,
                                         &w.Image7, &w.Image8, &w.Image9, &w.Image10};
        // Holder numbers run from 3 to 10 and the array from 0, so holder 3 is index 0 (Image3)
        // and holder 10 is index 7 (Image10). The cache key tells whether both share the same
        // picture data, not whether the pixels look alike.
        const auto shows = [&](int holder) {
            return w.Image2.Picture().cacheKey() == holders[holder - 3]->Picture().cacheKey();
        };
        const QPointF pen(w.Image2.Left(), w.Image2.Top());
        if (w.penNo == 0) {
            require(pen == QPointF(800, 4000) && shows(3), "the pen rests with its picture");
        } else {
            const points::Place p = points::penPlace(w.penNo, w.faultNo, 795, 1005);
            require(pen == QPointF(p.left, p.top), "the pen sits at its test point's place");
            require(shows(expected.penPicture), "the pen shows the circuit's picture");
        }
        const QPointF marker(w.Image1.Left(), w.Image1.Top());
        const auto markerShows = [&](const forms::Image& holder) {
            return w.Image1.Picture().cacheKey() == holder.Picture().cacheKey();
        };
        if (w.faultNo == 0) {
            require(marker == QPointF(120, 4000) && markerShows(w.Image11),
                    "the marker rests exactly when there is no fault");
        } else {
            // Faults are numbered from 1 with 0 meaning none, so fault 22 is entry 21. The
            // subtraction is valid only in this branch, where faultNo is not 0.
            const points::FaultPoint& f = points::kFaultPointTable[w.faultNo - 1];
            // The table gives the spot to be marked and the image is placed by its top left
            // corner, so a markX of 1000 would put the left edge at 798.
            require(marker == QPointF(f.markX - 202, f.markY - 187), "the marker marks its fault");
            require(markerShows(w.faultNo == 22 ? w.Image12 : w.Image11),
                    "the marker's picture matches its fault");
        }
        // This holds for tools-back too: the count may stand still but may not be reset.
        require(w.meterCount >= lastCount_, "the meter never goes back");
        require(w.sparkTicks >= 0 && w.sparkTicks <= 2, "the spark countdown is 2, 1 or 0");
        require(w.Line64.Visible() == (w.sparkTicks != 0) &&
                    w.Line65.Visible() == (w.sparkTicks != 0) &&
                    w.Line66.Visible() == (w.sparkTicks != 0),
                "the rays show exactly while the spark runs");
        require(!w.Label12.Visible(), "the readout stays hidden");
        require(w.isVisible() && w.isLoaded(), "the main window is up");
        return out.str();
    }

  private:
    // Both lo and hi can come up, so callers pass the last valid index or coordinate, not the one
    // after it.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    QPointF anywhere() { return QPointF(pick(0, 10409), pick(0, 6779)); }
    QPointF onAClickTarget() {
        const forms::Label* targets[] = {&w_->Label7, &w_->Label8, &w_->Label9, &w_->Label10,
                                         &w_->Label13};
        const QRectF box = targets[pick(0, 4)]->bounds();
        // The right and bottom of a QRectF are left plus width and top plus height, already
        // outside the box. A box from 100 with width 50 gives x from 100 to 149.
        return QPointF(pick(static_cast<int>(box.left()), static_cast<int>(box.right()) - 1),
                       pick(static_cast<int>(box.top()), static_cast<int>(box.bottom()) - 1));
    }
    // Chooses a fault point or a test point with equal chance, whichever tool is being dragged.
    // The margin of 30 on each side makes some drops land just outside the area, so near misses
    // are tried too.
    QPointF nearAPoint() {
        if (pick(0, 1) == 0) {
            const points::FaultPoint& f = points::kFaultPointTable[pick(0, 21)];
            return QPointF(pick(f.hitLeft - 30, f.hitRight + 30),
                           pick(f.hitTop - 30, f.hitBottom + 30));
        }
        const points::TestPoint& t = points::kTestPointTable[pick(0, 11)];
        return QPointF(pick(static_cast<int>(t.xFrom) - 30, static_cast<int>(t.xTo) + 30),
                       pick(static_cast<int>(t.yFrom) - 30, static_cast<int>(t.yTo) + 30));
    }
    bool onExitButton(QPointF at) const { return w_->pointerTarget(at) == &w_->Label14; }
    // Returns a member pointer, so that step() can read the switch before the click and broken()
    // can read the same one after it. Null means the target is not a switch.
    std::int16_t Form1::*switchOf(const forms::Control* target) const {
        if (target == &w_->Label7)
            return &Form1::mainSwitch;
        if (target == &w_->Label8)
            return &Form1::switch1;
        if (target == &w_->Label9)
            return &Form1::switch2;
        if (target == &w_->Label10)
            return &Form1::switch3;
        return nullptr;
    }
    bool onHelpButton(QPointF at) const { return w_->pointerTarget(at) == &w_->Label17; }
    void openAndCloseHelp() {
        // The closing action is registered before the click, so that it is already waiting when
        // the help window appears.
        testing_support::whenShown("Form2", [](forms::Form& help) { help.close(); });
        click(*w_, w_->Label17.bounds().center());
    }

    std::mt19937 random_;
    std::unique_ptr<Form1> w_;
    // What the last event started from.
    bool wasBlown_ = false;
    bool toolsBack_ = false;  // the last event was a click on the tools-back button
    std::int16_t Form1::*switchClicked_ = nullptr;  // the switch whose click area it hit
    // Meaningful only while switchClicked_ is not null.
    std::int16_t switchWas_ = 0;
    std::int32_t lastCount_ = 0;
};

TEST(Soak, RandomEventsKeepEveryPromise) {
    const auto seed =
        static_cast<std::uint32_t>(envOr("VARNELO_SOAK_SEED", std::random_device{}()));
    const long events = envOr("VARNELO_SOAK_EVENTS", 10000);
    SCOPED_TRACE("seed " + std::to_string(seed) + " (VARNELO_SOAK_SEED to repeat)");
    std::cout << "soak: " << events << " events, seed " << seed << std::endl;
    Soak soak(seed);
    for (long i = 0; i < events; ++i) {
        const std::string event = soak.step();
        const std::string broken = soak.broken();
        // Stops at the first broken promise, as later events would start from a state that is
        // already wrong. The index and the event text say where to look when the seed is run
        // again.
        ASSERT_TRUE(broken.empty()) << "after event " << i << " (" << event << "): " << broken;
        soak.count(event);
    }
    const auto& t = soak.tally;
    std::cout << "soak: " << t.blows << " fuse blows, " << t.toolsBack << " tools-back clicks, "
              << t.switchClicks << " switch clicks, " << t.helps << " help openings, " << t.litTicks
              << " ticks with a lamp lit, " << t.penOnPoint
              << " events with the pen on a test point" << std::endl;
    // A run that never reached these would have proved little.
    if (events >= 10000) {
        EXPECT_GT(t.blows, 0);
        EXPECT_GT(t.toolsBack, 0);
        // Help is chosen directly about once in a hundred events, so a full run expects around a
        // hundred openings, while a short run could fairly have none.
        EXPECT_GT(t.helps, 0);
        EXPECT_GT(t.litTicks, 0);
    }
}

}  // namespace
