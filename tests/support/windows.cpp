/*
 * Helpers that let tests drive the program's windows through Qt's event loop. A test queues an
 * action for a form by name, timers look for that form among the top-level widgets, and the action
 * then sends it pointer events in twips.
 */
#include "support/windows.h"

#include <QApplication>
#include <QTimer>

#include "main_window/form1.h"

namespace testing_support {

forms::Form* openForm(const std::string& name) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* form = dynamic_cast<forms::Form*>(w);
        if (form != nullptr && form->name() == name && form->isLoaded() && form->isVisible()) {
            return form;
        }
    }
    return nullptr;
}

namespace {
struct Waiting {
    std::string name;
    std::function<void(forms::Form&)> act;
};

// Looks for the form once a turn of the event loop, until it is up.
void pollFor(std::shared_ptr<Waiting> waiting, int delayMs) {
    QTimer::singleShot(delayMs, [waiting] {
        if (forms::Form* form = openForm(waiting->name)) {
            waiting->act(*form);
        } else {
            // A single-shot timer fires once, so each miss arms another; the captured shared_ptr
            // keeps the request alive between them.
            pollFor(waiting, 1);
        }
    });
}
}  // namespace

void whenShown(const std::string& name, std::function<void(forms::Form&)> act) {
    pollFor(std::make_shared<Waiting>(Waiting{name, std::move(act)}), 0);
}

void click(forms::Form& form, QPointF twips) {
    form.pointerPress(twips);
    form.pointerRelease(twips);
}

void drag(forms::Form& form, const forms::Image& image, QPointF to) {
    const QPointF from = image.bounds().center();
    form.pointerPress(from);
    // Stops halfway first, so the form sees movement before the end point: from (100, 100) to
    // (300, 200) it passes (200, 150).
    form.pointerMove((from + to) / 2, Qt::LeftButton);
    form.pointerMove(to, Qt::LeftButton);
    form.pointerRelease(to);
}

std::unique_ptr<Form1> startMainWindow() {
    auto form = std::make_unique<Form1>();
    // The credits window's surface, clear of its labels.
    whenShown("Form3", [](forms::Form& credits) { click(credits, {150, 150}); });
    // The click is queued before this call, so it can still run if showing the form waits on the
    // credits.
    form->show();
    return form;
}

QColor pixelAt(const QImage& shot, QPointF twips) {
    // The casts drop the fraction, so 10.9 pixels reads column 10.
    return shot.pixelColor(static_cast<int>(forms::toPixels(twips.x())),
                           static_cast<int>(forms::toPixels(twips.y())));
}

}  // namespace testing_support
