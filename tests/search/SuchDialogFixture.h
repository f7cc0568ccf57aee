#pragma once
// Shared by the search dialogs' tests: a program INI in a temporary folder, the recording
// user feedback (every message box), a shown list of made-up pictures and the dialogs'
// services answering from the fixture's members. Opening a dialog runs its OnInitDialog
// without an event loop; its buttons are clicked as a user clicks them.

#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringTable.h"
#include "search/DlgSearch.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/TempTree.h"

#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <functional>
#include <memory>

namespace suchtest {

using namespace Qt::StringLiterals;

/// The text search with its opening step reachable, as the frame's DoModal runs it first.
class OffenerDlgSearch : public CDlgSearch
{
public:
    using CDlgSearch::CDlgSearch;
    using CDlgSearch::OnInitDialog;
};

class SuchDialogFixture : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        m_pIni = std::make_unique<PrivateProfile>(m_tmp.file(u"Korvinax.ini"_s));
        changeServices([this](CoreServices& s) {
            s.document.programProfile = m_pIni.get();
            s.ui.feedback = &m_feedback;
        });
        bilder(5);
    }

    /// `n` pictures in the shown list.
    void bilder(int n)
    {
        m_liste.DeleteAll();
        for (int i = 0; i < n; ++i) {
            auto* pBild = new CBild;
            pBild->SetText(u"Bild %1"_s.arg(i + 1), CBild::TEXT_BESCHREIBUNG);
            m_liste.Add(pBild);
        }
    }

    /// The services over the fixture's members.
    SuchDienste dienste()
    {
        SuchDienste d;
        d.pListe = &m_liste;
        d.datenbankName = [] { return u"Urlaub"_s; };
        d.anzahlMarkiert = [this] { return m_nMarkiert; };
        d.datenbankMarkiert = [this] { return !m_markierteDatenbanken.isEmpty(); };
        d.markierteDatenbanken = [this] { return m_markierteDatenbanken; };
        return d;
    }

    /// A text search dialog, opened (its OnInitDialog has run).
    std::unique_ptr<OffenerDlgSearch> oeffnen()
    {
        auto pDlg = std::make_unique<OffenerDlgSearch>(dienste());
        pDlg->OnInitDialog();
        return pDlg;
    }

    template<class W = QWidget> static W* ctl(QWidget& dlg, int nID)
    {
        W* p = dlg.findChild<W*>(u"ctl_%1"_s.arg(nID));
        EXPECT_NE(p, nullptr) << nID;
        return p;
    }
    static void klick(QWidget& dlg, int nID)
    {
        if (auto* p = ctl<QAbstractButton>(dlg, nID))
            p->click();
    }
    static void text(QWidget& dlg, int nID, const QString& strText)
    {
        if (auto* p = ctl<QLineEdit>(dlg, nID))
            p->setText(strText);
    }
    /// The texts of the boxes shown so far.
    QStringList boxen() const
    {
        QStringList texte;
        for (const auto& box : m_feedback.shown)
            texte.append(box.second);
        return texte;
    }
    /// Runs `tun` on the next modal dialog once it is up (from its own event loop).
    static void beimNaechstenDialog(std::function<void(QWidget&)> tun)
    {
        auto* pTimer = new QTimer;
        pTimer->setInterval(10);
        QObject::connect(pTimer, &QTimer::timeout, pTimer, [pTimer, tun] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible())
                return;
            pTimer->stop();
            pTimer->deleteLater();
            tun(*w);
        });
        pTimer->start();
    }

    TempTree m_tmp;
    std::unique_ptr<PrivateProfile> m_pIni;
    RecordingFeedback m_feedback;
    CBildArray m_liste;
    qsizetype m_nMarkiert = 0;
    QStringList m_markierteDatenbanken;
};

} // namespace suchtest
