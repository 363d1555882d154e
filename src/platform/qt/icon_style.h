#pragma once
// The application's style, the platform's own but for the icons of the menu bar's extension button (shown when
// the menus do not fit): read from Qt's built-in PNG files as PNG, not probed against every image format plugin
// installed. Asking the plain style for them loads all those plugins (and the libraries they use) at start-up,
// for formats the editor never reads.
#include <QProxyStyle>

namespace tolvane {

class IconStyle : public QProxyStyle {
  Q_OBJECT
public:
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace tolvane
