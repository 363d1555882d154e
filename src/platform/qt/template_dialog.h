#pragma once
// A modal dialog built from a template of resources/: its controls with their ids, texts, places and sizes,
// converted from dialog units with the metrics of the template's font. It closes only when the command of one
// of its own controls says so: Escape and the close box do nothing.
#include <QDialog>
#include <functional>
#include <map>

#include "dialog_templates.h"

class TemplateDialog : public QDialog {
  Q_OBJECT
public:
  // ownerClientOrigin: the screen point that the template's place counts from.
  TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* owner, QPoint ownerClientOrigin);

  // The control of an id (its object name is the id), or nullptr.
  QWidget* control(int id) const;
  // What a click on a button or check box does; the dialog closes when it answers true.
  void onCommand(std::function<bool(int)> handler) { handler_ = std::move(handler); }
  // Pixels of a place or size given in dialog units.
  QPoint toPixels(int x, int y) const;

  void reject() override {}

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void addControl(const DialogControl& control);
  void command(int id);

  int baseWidth_ = 1;   // average character width of the dialog font
  int baseHeight_ = 1;  // its character height
  std::map<int, QWidget*> controls_;
  std::function<bool(int)> handler_;
};
