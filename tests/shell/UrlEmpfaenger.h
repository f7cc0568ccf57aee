#pragma once
// Catches what the program asks the desktop to open (QDesktopServices::openUrl) for one scheme
// while it lives, instead of starting the desktop's program.

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

class UrlEmpfaenger : public QObject
{
    Q_OBJECT

public:
    explicit UrlEmpfaenger(const QString& strSchema)
        : m_strSchema(strSchema)
    {
        QDesktopServices::setUrlHandler(m_strSchema, this, "oeffnen");
    }
    ~UrlEmpfaenger() override { QDesktopServices::unsetUrlHandler(m_strSchema); }

    Q_INVOKABLE void oeffnen(const QUrl& url) { urls.append(url); }

    QList<QUrl> urls;

private:
    QString m_strSchema;
};
