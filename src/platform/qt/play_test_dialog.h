#pragma once
// Options > Play-test Settings...: the program, its arguments, the start patch and the working folder, each
// path field with a Browse... button, and a note that lists the variables. OK asks the behaviour whether the
// fields can be kept; a refusal is shown in a box and the dialog stays open.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "shell/platform.h"

class QFormLayout;
class QLineEdit;

namespace tolvane {

class PlayTestDialog : public QDialog {
  Q_OBJECT
public:
  PlayTestDialog(QWidget* owner, const PlayTestSettings& current,
                 std::function<std::string(const PlayTestSettings&)> refusal);
  PlayTestSettings fields() const;
  void accept() override;

private:
  QLineEdit* pathRow(QFormLayout* form, const char* label, const char* name, const std::string& text,
                     bool folder, const QString& filter);

  QLineEdit* program_ = nullptr;
  QLineEdit* arguments_ = nullptr;
  QLineEdit* patch_ = nullptr;
  QLineEdit* folder_ = nullptr;
  std::function<std::string(const PlayTestSettings&)> refusal_;
};

// Runs the dialog; what the user kept, or nothing on Cancel.
std::optional<PlayTestSettings> askPlayTestFields(QWidget* owner, const PlayTestSettings& current,
                                                  const std::function<std::string(const PlayTestSettings&)>& refusal);

// The settings as the front end's settings file keeps them: group PlayTest, keys program, arguments, patch and
// folder.
PlayTestSettings storedPlayTestSettings();
void storePlayTestSettings(const PlayTestSettings& settings);

}  // namespace tolvane
