/*
 * Fills a sortable list with a picture's property items, either in a blocking run or in a window
 * that stays open. m_bModal separates the two: it starts true, exec sets it and ShowModeless
 * clears it. SetBild does nothing while it is set, so a modeless owner calls ShowModeless before
 * SetBild. Fuellen empties or refills the list and reapplies the stored sort, and done clears the
 * list when the window closes.
 */
#include "imaging/DlgBildEigenschaftDetail.h"

#include "core/record/Bild.h"
#include "imaging/ImagingIds.h"
#include "imaging/PropertyListe.h"
#include "platform/exif/PropertyItems.h"
#include "resources/StringTable.h"
#include "ui/controls/NeuListCtrl.h"
#include "ui/dialogs/ControlName.h"

#include <QtCore/QFileInfo>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CDlgBildEigenschaftDetail::CDlgBildEigenschaftDetail(QWidget* pParent)
    : QDialog(pParent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_BILDEIGENSCHAFT_DETAIL));
    setWindowTitle(StringTable::load(Res::IDS_BILDEIGENSCHAFTEN));
    setSizeGripEnabled(true);
    resize(560, 360);

    m_pListe = new CNeuListCtrl(this);
    m_pListe->setObjectName(ctlName(Res::IDC_DETAIL_LISTE));
    m_pListe->SetReportStyle();
    m_pListe->setShowGrid(true);
    m_pListe->horizontalHeader()->setSectionsMovable(true);
    connect(m_pListe->horizontalHeader(), &QHeaderView::sectionClicked, this,
        &CDlgBildEigenschaftDetail::SpalteGeklickt);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pListe);

    BildServices::AddObserver(this);
}

CDlgBildEigenschaftDetail::~CDlgBildEigenschaftDetail()
{
    BildServices::RemoveObserver(this);
    // The list is a child widget, deleted by the base class destructor after this body, so it
    // still exists here.
    PropertyListe::ClearPropertyList(*m_pListe);
}

int CDlgBildEigenschaftDetail::exec()
{
    m_bModal = true;
    if (!m_pBild)
        return Rejected;
    // A bitmap in memory is enough even when the file is gone; with neither, the run ends before
    // its loop.
    const GdiBitmap* pBitmap = m_pBild->GetBitmap();
    if (!pBitmap && !QFileInfo::exists(m_pBild->GetBildPath()))
        return Rejected;
    Fuellen();
    return QDialog::exec();
}

void CDlgBildEigenschaftDetail::ShowModeless()
{
    m_bModal = false;
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
}

void CDlgBildEigenschaftDetail::SetBild(CBild* pBild)
{
    if (m_bModal || (!pBild && !m_pBild) || pBild == m_pBild)
        return;
    m_pBild = pBild;
    Fuellen();
}

void CDlgBildEigenschaftDetail::RemoveBild(CBild* pBild)
{
    if (pBild && pBild == m_pBild) {
        // SetBild returns early while m_bModal is set, so the flag is lowered for this one call
        // and then restored, because done still needs the real mode.
        const bool bModal = m_bModal;
        m_bModal = false;
        SetBild(nullptr);
        m_bModal = bModal;
    }
}

void CDlgBildEigenschaftDetail::Fuellen()
{
    if (!m_pBild) {
        setWindowTitle(StringTable::load(Res::IDS_BILDEIGENSCHAFTEN));
        PropertyListe::ClearPropertyList(*m_pListe);
        return;
    }
    const QString strPfad = m_pBild->GetBildPath();
    setWindowTitle(strPfad);
    // The loaded bitmap's items in modal use (the editor's edits); the file's otherwise, with
    // no pixel decode and nothing loaded.
    const GdiBitmap* pBitmap = m_bModal ? m_pBild->GetBitmap() : nullptr;
    const PropertyItemList items = pBitmap ? pBitmap->properties : PropertyItems::read(strPfad);
    PropertyListe::FillPropertyList(*m_pListe, &items);
    Sortieren();
}

void CDlgBildEigenschaftDetail::SpalteGeklickt(int nSpalte)
{
    if (nSpalte < 0 || nSpalte >= int(m_aSortRichtung.size()))
        return;
    m_nSortSpalte = nSpalte;
    // Only the clicked column turns: from 1 to -1, then back to 1 on its next click. The others
    // keep their direction.
    m_aSortRichtung.at(size_t(nSpalte)) = -m_aSortRichtung.at(size_t(nSpalte));
    Sortieren();
}

void CDlgBildEigenschaftDetail::Sortieren()
{
    if (m_nSortSpalte < 0 || m_pListe->GetItemCount() == 0)
        return;
    m_pListe->SortItems(&PropertyListe::ComparePropertyRows,
        PropertyListe::SortParameter(m_nSortSpalte, m_aSortRichtung.at(size_t(m_nSortSpalte))));
}

void CDlgBildEigenschaftDetail::done(int r)
{
    PropertyListe::ClearPropertyList(*m_pListe);
    m_pBild = m_bModal ? m_pBild : nullptr;
    QDialog::done(r);
    // A modeless window deletes itself on closing; deleteLater leaves the object alive until
    // control is back in the event loop.
    if (!m_bModal)
        deleteLater();
}

void CDlgBildEigenschaftDetail::closeEvent(QCloseEvent* event)
{
    event->ignore();
    reject();
}
