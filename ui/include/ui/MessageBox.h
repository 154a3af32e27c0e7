#pragma once

#include "engine/CalcView.h"

#include <QString>

class QWidget;

namespace quorvane::ui {

// A modal message box titled "Quorvane", without icon; Yes is the default of Yes/No.
MessageAnswer ShowMessageBox(QWidget* owner, const QString& text, MessageButtons buttons);

} // namespace quorvane::ui
