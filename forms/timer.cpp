/*
 * Wraps a QTimer that stays registered with its form from construction to destruction, so the form
 * must outlive it.
 */
#include "forms/timer.h"

#include "forms/form.h"

namespace forms {

Timer::Timer(Form& owner, std::string name, int intervalMs)
    : name_(std::move(name)), interval_(intervalMs), form_(owner) {
    clock_.setInterval(interval_);
    clock_.setTimerType(Qt::CoarseTimer);
    QObject::connect(&clock_, &QTimer::timeout, [this] {
        if (onTimer) {
            onTimer();
        }
    });
    form_.registerTimer(this);
}

Timer::~Timer() {
    form_.unregisterTimer(this);
}

void Timer::start() {
    // Starting a running QTimer again would restart its interval and put off the tick.
    if (enabled_ && !clock_.isActive()) {
        clock_.start();
    }
}

void Timer::stop() {
    clock_.stop();
}

}  // namespace forms
