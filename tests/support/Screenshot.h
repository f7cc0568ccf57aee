#pragma once
// Widget tests that show what a user sees save a picture of the widget into the build
// tree's screenshots folder (tests/support/TestPaths.h), where a reviewer looks at them
// after a run.

#include <QtCore/QDir>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include "tests/support/TestPaths.h"

/// Saves `widget` as "<name>.png" into the screenshots folder (made when missing); false
/// when the folder or the file cannot be written.
inline bool SaveScreenshot(QWidget& widget, const QString& name)
{
    const QString ordner = testpaths::screenshotDir();
    return QDir().mkpath(ordner) && widget.grab().save(ordner + u'/' + name + QStringLiteral(".png"));
}

/// Saves a painted `image` the same way.
inline bool SaveScreenshot(const QImage& image, const QString& name)
{
    const QString ordner = testpaths::screenshotDir();
    return QDir().mkpath(ordner) && image.save(ordner + u'/' + name + QStringLiteral(".png"));
}
