#pragma once
// The editor's modal message boxes: a text, a caption, an icon and OK, or a question with Yes and No, owned by
// a window of the editor (or by none).
#include <QWidget>
#include <string>

#include "platform/platform.h"

void showMessageBox(QWidget* owner, const std::string& text, const std::string& caption, Icon icon);
Answer askQuestion(QWidget* owner, const std::string& text, const std::string& caption);
