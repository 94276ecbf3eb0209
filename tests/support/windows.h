#pragma once

#include <QImage>
#include <QPointF>
#include <functional>
#include <memory>
#include <string>

#include "forms/form.h"
#include "forms/image.h"

class Form1;

namespace testing_support {

// The loaded form of that name that is on screen, or nullptr.
forms::Form* openForm(const std::string& name);

// Runs `act` on the form of that name once it is up, from inside the modal wait that shows it.
void whenShown(const std::string& name, std::function<void(forms::Form&)> act);

// A click as a person gives it, in twips of the form's client area.
void click(forms::Form& form, QPointF twips);

// Presses on the middle of an image, moves the pointer to `to` and releases it there.
void drag(forms::Form& form, const forms::Image& image, QPointF to);

// The main window started as in a run, the opening credits clicked away.
std::unique_ptr<Form1> startMainWindow();

// The pixel at a point in twips of a grabbed window.
QColor pixelAt(const QImage& shot, QPointF twips);

}  // namespace testing_support
