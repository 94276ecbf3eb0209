// What painting the main window costs: the whole window into a 694 × 452 image, and the
// repaint after one switch click, which covers only what the click changed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <memory>

#include "main_window/form1.h"

namespace {

// Closes the opening credits as soon as they are up, as a click on them would.
void closeCreditsWhenShown() {
    QTimer::singleShot(1, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* form = dynamic_cast<forms::Form*>(widget);
            if (form != nullptr && form->name() == "Form3" && form->isVisible()) {
                form->unload();
                return;
            }
        }
        closeCreditsWhenShown();
    });
}

// The main window as a run starts it.
std::unique_ptr<Form1> startedMainWindow() {
    auto w = std::make_unique<Form1>();
    closeCreditsWhenShown();
    w->show();
    return w;
}

void BM_FullRepaint(benchmark::State& run) {
    auto w = startedMainWindow();
    QImage image(w->size(), QImage::Format_RGB32);
    for (auto _ : run) {
        w->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    run.counters["pixels"] = w->width() * w->height();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

// A click on lamp switch 1 with the main switch closed: the blades change and lamp 1 lights
// or goes dark. Only the region the click marked is painted.
void BM_RepaintAfterSwitchClick(benchmark::State& run) {
    auto w = startedMainWindow();
    w->Label7_Click();
    QImage image(w->size(), QImage::Format_RGB32);
    w->render(&image);
    long area = 0;
    for (auto _ : run) {
        w->Label8_Click();
        const QRegion region = w->pendingRepaint();
        w->render(&image, QPoint(), region);
        benchmark::DoNotOptimize(image.constBits());
        area = 0;
        for (const QRect& r : region) {
            area += static_cast<long>(r.width()) * r.height();
        }
    }
    run.counters["pixels"] = static_cast<double>(area);
}
BENCHMARK(BM_RepaintAfterSwitchClick)->Unit(benchmark::kMicrosecond);

}  // namespace
