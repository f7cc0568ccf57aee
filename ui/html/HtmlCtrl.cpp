#include "ui/html/HtmlCtrl.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QLayout>

namespace {

bool defaultOeffner(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace

CHtmlCtrl::CHtmlCtrl(QWidget* parent)
    : QTextBrowser(parent)
    , m_oeffner(&defaultOeffner)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &CHtmlCtrl::FolgeLink);
}

CHtmlCtrl::~CHtmlCtrl() = default;

void CHtmlCtrl::SetOeffner(Oeffner oeffner)
{
    m_oeffner = oeffner ? std::move(oeffner) : Oeffner(&defaultOeffner);
}

bool CHtmlCtrl::CreateInPlaceOfStatic(int nId, QWidget* dialog)
{
    if (!dialog)
        return false;
    const QString name = QStringLiteral("ctl_%1").arg(nId);
    QWidget* platzhalter = dialog->findChild<QWidget*>(name);
    if (!platzhalter || platzhalter == this)
        return false;
    QWidget* eltern = platzhalter->parentWidget();
    setParent(eltern);
    setObjectName(name);
    setGeometry(platzhalter->geometry());
    if (eltern && eltern->layout()) {
        // replaceWidget searches nested layouts too; the item it returns is ours to delete.
        delete eltern->layout()->replaceWidget(platzhalter, this, Qt::FindChildrenRecursively);
    }
    platzhalter->hide();
    platzhalter->deleteLater();
    // The placeholder must not be found by its name any more while it waits for deletion.
    platzhalter->setObjectName(QString());
    show();
    return true;
}

bool CHtmlCtrl::IstEigeneSeite(const QUrl& ziel) const
{
    const QString schema = ziel.scheme().toLower();
    if (schema == u"qrc")
        return true;
    if (schema != u"file" && !schema.isEmpty())
        return false;
    // A file page: only below the folder of the page shown (or anywhere when the control
    // shows a page of its own resources, which has no folder on disk).
    const QUrl quelle = source();
    if (!quelle.isLocalFile())
        return schema.isEmpty();
    const QString ordner = QFileInfo(quelle.toLocalFile()).absolutePath();
    const QString pfad = QDir::cleanPath(ziel.toLocalFile());
    return pfad.startsWith(ordner + u'/');
}

void CHtmlCtrl::FolgeLink(const QUrl& url)
{
    const QString text = url.toString();
    // QUrl lowers the scheme; the original text is compared as written, in any case.
    if (text.startsWith(QLatin1String("app:"), Qt::CaseInsensitive)) {
        OnAppLink(text.mid(4));
        return;
    }
    const QString schema = url.scheme().toLower();
    if (schema == u"http" || schema == u"https" || schema == u"mailto") {
        m_oeffner(url);
        return;
    }
    const QUrl ziel = url.isRelative() && source().isValid() ? source().resolved(url) : url;
    if (url.isRelative() && !source().isValid()) {
        // A page set as text has no address: a relative link only jumps to an anchor.
        if (!url.fragment().isEmpty() && url.path().isEmpty())
            scrollToAnchor(url.fragment());
        return;
    }
    if (IstEigeneSeite(ziel))
        setSource(ziel);
}
