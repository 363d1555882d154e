#include "platform/qt/icon_style.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>

namespace tolvane {

namespace {

// The PNG files of Qt's own style for an extension button's icon, at each size it comes in.
QStringList extensionIconFiles(QStyle::StandardPixmap icon, bool rightToLeft) {
  const QString folder = ":/qt-project.org/styles/commonstyle/images/toolbar-ext-";
  if (icon == QStyle::SP_ToolBarVerticalExtensionButton)
    return {folder + "v-5.png", folder + "v-10.png", folder + "v-20.png"};
  QString direction = rightToLeft ? "h-rtl-" : "h-";
  return {folder + direction + "8.png", folder + direction + "16.png", folder + direction + "32.png"};
}

}  // namespace

QIcon IconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
  if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
    return QProxyStyle::standardIcon(icon, option, widget);
  bool rightToLeft = widget ? widget->isRightToLeft() : QGuiApplication::isRightToLeft();
  QIcon shown;
  for (const QString& file : extensionIconFiles(icon, rightToLeft)) {
    // Named as PNG and not guessed: only the built-in PNG reader is asked.
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (!image.isNull()) shown.addPixmap(QPixmap::fromImage(image));
  }
  // Another Qt's files may lie elsewhere: then the style's own way.
  return shown.isNull() ? QProxyStyle::standardIcon(icon, option, widget) : shown;
}

}  // namespace tolvane
