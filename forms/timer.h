#pragma once

#include <QTimer>
#include <functional>
#include <string>

namespace forms {

class Form;

// A timer of a form. Enabled from the start, it begins ticking when its form is first shown
// and goes on, hidden or not, until the form is unloaded. Ticks run on the window's thread.
class Timer {
  public:
    Timer(Form& owner, std::string name, int intervalMs);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int Interval() const { return interval_; }
    bool Enabled() const { return enabled_; }
    bool isTicking() const { return clock_.isActive(); }

    std::function<void()> onTimer;

    // Called by the form.
    void start();
    void stop();

  private:
    std::string name_;
    int interval_;
    bool enabled_ = true;
    QTimer clock_;
    Form& form_;
};

}  // namespace forms
