// Pictures with their own sounds through the real main window, offscreen: a folder of camera
// pictures with sounds named by the camera's patterns (IMG_????.JPG / SND_????.WAV) or by the
// picture's own name comes into a copying database by "Bilder importieren"; each stored picture
// with a sound has it beside its store file. "Bildspezifische Audiodateien kennzeichnen" marks
// exactly those cells with bitmap 365 and takes the marks away again; "Bilder löschen ..." takes
// the store file and its sound.

#include "admin/AdminIds.h"
#include "admin/DlgImport.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/util/UtilAudio.h"
#include "resources/BefehlsIds.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/views/AudioSymbol.h"
#include "shell/views/BildView.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/Screenshot.h"
#include "ui/UiIds.h"
#include "ui/dialogs/MsgBoxLoeschen.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

/// One picture of the camera's folder and the sound that lies beside it ("" for none).
struct Aufnahme
{
    const char* bild;
    const char* ton;
    QByteArray tonInhalt;
    bool bEigenerTon; ///< the import stores a sound beside the picture
};

const Aufnahme kAufnahmen[] = {
    { "IMG_0815.JPG", "SND_0815.WAV", "ton 0815", true }, // by the patterns
    { "IMG_0816.JPG", "", {}, false }, // the pattern's sound SND_0816.WAV is missing
    { "IMG_0817.JPG", "IMG_0817.wav", "ton 0817", true }, // by the picture's own name
    { "IMG_0818.JPG", "SND_0819.WAV", "ton 0819", false }, // another picture's number: not this one's
};

/// Counts the paint events of the widget it watches.
class MalZaehler : public QObject
{
public:
    bool eventFilter(QObject* pObjekt, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            ++nGemalt;
        return QObject::eventFilter(pObjekt, pEvent);
    }
    int nGemalt = 0;
};

class BildAudioRahmenTest : public apptest::AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // An empty copying database as the current one, the import pairing sounds by pattern.
        m_strDatenbank = iniMitDatenbank(u"Bilder/Kamera"_s, u"Kamera"_s, 0, 0,
            "[ParamImport]\nAudioImport=1\nMusterBild=IMG_????.JPG\nMusterAudio=SND_????.WAV\n");
        m_strQuelle = m_tmp.mkdir(u"home/DCIM"_s);
        int i = 0;
        for (const Aufnahme& a : kAufnahmen) {
            QImage bild(640, 480, QImage::Format_RGB32);
            bild.fill(QColor::fromHsv(60 * i++, 200, 220));
            ASSERT_TRUE(bild.save(m_strQuelle + u'/' + QLatin1StringView(a.bild), "JPG", 90));
            if (*a.ton)
                m_tmp.write(u"home/DCIM/"_s + QLatin1StringView(a.ton), a.tonInhalt);
        }
        ASSERT_TRUE(starten());
        m_pFrame = m_pApp->Hauptfenster();
        m_pDoc = m_pApp->Dokument();
        m_pFrame->resize(1100, 760);
        m_pFrame->show();
        m_pFrame->BildView()->viewport()->installEventFilter(&m_maler);
    }

    /// "Bilder importieren" of the camera's folder, as a user gives it.
    void importieren()
    {
        m_pFrame->AktualisiereMenue();
        QAction* pImport = m_pFrame->Aktion(Res::ID_BILDER_IMPORTIEREN);
        ASSERT_NE(pImport, nullptr);
        ASSERT_TRUE(pImport->isEnabled());
        DialogSchritte schritte;
        schritte.Bei<CDlgImport>("Bilder importieren", [&](CDlgImport& d) {
            QLineEdit* pOrdner = d.findChild<QLineEdit*>(u"ctl_%1"_s.arg(Res::IDC_IMPORT_VERZEICHNIS));
            ASSERT_NE(pOrdner, nullptr);
            pOrdner->setText(m_strQuelle);
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_1"_s));
        });
        pImport->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
        EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
        QApplication::processEvents();
    }

    /// The shown picture imported from `strQuelle`, null when there is none.
    qsizetype index(const char* strQuelle) const
    {
        const CBildArray& bilder = m_pDoc->GetBilder();
        for (qsizetype k = 0; k < bilder.GetSize(); ++k)
            if (QFileInfo(bilder[k]->GetText(CBild::TEXT_HERKUNFT)).fileName()
                == QLatin1StringView(strQuelle))
                return k;
        return -1;
    }

    /// The files of the database's folder besides the database's own, relative to it.
    QStringList gespeichert() const
    {
        QStringList dateien;
        QDirIterator it(m_strDatenbank, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString strDatei = it.next();
            if (!it.fileName().startsWith(u"Korvinax."_s))
                dateien.append(strDatei.mid(m_strDatenbank.size() + 1));
        }
        dateien.sort();
        return dateien;
    }

    /// The grid as the window system shows it, once every thumbnail is there.
    QImage gitter()
    {
        const CBildArray& bilder = m_pDoc->GetBilder();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                for (const CBild* p : bilder)
                    if (!p->HasThumbnail())
                        return false;
                return true;
            },
            10000));
        return m_pFrame->BildView()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    /// True when the grid shows bitmap 365, pixel for pixel, at the inside corner of cell `k`.
    bool zeigtMarke(const QImage& bildschirm, qsizetype k) const
    {
        const CBildView* pView = m_pFrame->BildView();
        const QPoint ecke = pView->GetZellRect(k).topLeft() - pView->GetScrollPosition()
            + QPoint(pView->GetRahmen(), pView->GetRahmen());
        const QImage marke = CAudioSymbol::Bitmap().convertToFormat(QImage::Format_RGB32);
        const QImage gezeigt = bildschirm.copy(QRect(ecke, marke.size()));
        return gezeigt == marke;
    }

    QString m_strDatenbank;
    QString m_strQuelle;
    CMainFrame* m_pFrame = nullptr;
    CKorvinaxDoc* m_pDoc = nullptr;
    MalZaehler m_maler;
};

TEST_F(BildAudioRahmenTest, ImportStoresEachSoundBesideItsPictureAndDeleteTakesBoth)
{
    importieren();
    const CBildArray& bilder = m_pDoc->GetBilder();
    ASSERT_EQ(bilder.GetSize(), qsizetype(std::size(kAufnahmen)));
    for (const Aufnahme& a : kAufnahmen) {
        SCOPED_TRACE(a.bild);
        const qsizetype k = index(a.bild);
        ASSERT_GE(k, 0);
        const QString strBild = bilder[k]->GetBildPath();
        ASSERT_TRUE(strBild.startsWith(m_strDatenbank + u'/')) << qPrintable(strBild);
        const QString strTon = CUtilAudio::GetAudioFile(strBild);
        if (!a.bEigenerTon) {
            EXPECT_TRUE(strTon.isEmpty()) << qPrintable(strTon);
            continue;
        }
        // Beside the store file, under its base name, with the same bytes.
        ASSERT_FALSE(strTon.isEmpty());
        EXPECT_EQ(QFileInfo(strTon).path(), QFileInfo(strBild).path());
        EXPECT_EQ(QFileInfo(strTon).completeBaseName(), QFileInfo(strBild).completeBaseName());
        EXPECT_EQ(TempTree::read(strTon), a.tonInhalt);
    }
    const QStringList vorher = gespeichert();
    EXPECT_EQ(vorher.size(), 6) << qPrintable(vorher.join(u' ')); // four pictures, two sounds

    // The user clicks IMG_0815's cell and deletes it for good (not into the trash).
    const qsizetype k = index("IMG_0815.JPG");
    const QString strBild = bilder[k]->GetBildPath();
    const QString strTon = CUtilAudio::GetAudioFile(strBild);
    CBildView* pView = m_pFrame->BildView();
    pView->MachSichtbar(k);
    QTest::mouseClick(
        pView->viewport(), Qt::LeftButton, {}, pView->GetZellRect(k).center() - pView->GetScrollPosition());
    m_pFrame->AktualisiereMenue();
    QAction* pLoeschen = m_pFrame->Aktion(Res::ID_BILDER_LOESCHEN);
    ASSERT_NE(pLoeschen, nullptr);
    ASSERT_TRUE(pLoeschen->isEnabled());
    {
        DialogSchritte dialoge;
        dialoge.Bei<CMsgBoxLoeschen>("Bilder löschen: endgültig, Ja", [](CMsgBoxLoeschen& d) {
            QCheckBox* pPapierkorb = d.findChild<QCheckBox*>(u"ctl_%1"_s.arg(Res::IDC_LOESCHEN_PAPIERKORB));
            ASSERT_NE(pPapierkorb, nullptr);
            pPapierkorb->setChecked(false);
            DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_LOESCHEN_JA)));
        });
        pLoeschen->trigger();
        EXPECT_TRUE(dialoge.Fertig()) << qPrintable(dialoge.Offen());
    }
    QApplication::processEvents();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    EXPECT_EQ(index("IMG_0815.JPG"), -1);
    EXPECT_FALSE(QFileInfo::exists(strBild));
    EXPECT_FALSE(QFileInfo::exists(strTon));
    QStringList erwartet = vorher;
    erwartet.removeOne(strBild.mid(m_strDatenbank.size() + 1));
    erwartet.removeOne(strTon.mid(m_strDatenbank.size() + 1));
    EXPECT_EQ(gespeichert(), erwartet) << "the other pictures and sounds stay";
    // The camera's folder is the user's: untouched.
    EXPECT_TRUE(QFileInfo::exists(m_strQuelle + u"/SND_0815.WAV"_s));
    EXPECT_TRUE(QFileInfo::exists(m_strQuelle + u"/IMG_0815.JPG"_s));
    beenden();
}

TEST_F(BildAudioRahmenTest, TheCommandMarksTheCellsWhosePictureHasASound)
{
    importieren();
    ASSERT_EQ(m_pDoc->GetBilder().GetSize(), qsizetype(std::size(kAufnahmen)));
    QAction* pMarken = m_pFrame->Aktion(Res::ID_BILDAUDIO_KENNZEICHNEN);
    ASSERT_NE(pMarken, nullptr);
    ASSERT_EQ(m_pFrame->BildView()->GetModus(), CBildView::MODUS_GITTER);

    struct Schritt
    {
        const char* name;
        bool bAn; ///< marks on after the command
    };
    // The item stands in the view menu, unchecked at the start; the command switches, and the
    // menu's check follows when it opens.
    QMenu* pAnsicht = nullptr;
    for (QMenu* pMenu : m_pFrame->menuBar()->findChildren<QMenu*>())
        if (pMenu->title() == u"&Ansicht"_s)
            pAnsicht = pMenu;
    ASSERT_NE(pAnsicht, nullptr);
    ASSERT_TRUE(pAnsicht->actions().contains(pMarken));
    emit pAnsicht->aboutToShow();
    EXPECT_TRUE(pMarken->isCheckable());
    EXPECT_FALSE(pMarken->isChecked());
    const Schritt schritte[] = { { "on", true }, { "off again", false }, { "on once more", true } };
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.name);
        emit pAnsicht->aboutToShow();
        ASSERT_TRUE(pMarken->isEnabled());
        QApplication::processEvents();
        const int nVorher = m_maler.nGemalt;
        pMarken->trigger();
        QApplication::processEvents();
        EXPECT_GT(m_maler.nGemalt, nVorher) << "the grid is painted again at once";
        emit pAnsicht->aboutToShow();
        EXPECT_EQ(pMarken->isChecked(), s.bAn);
        EXPECT_EQ(m_pFrame->BildView()->GetAudioSymbol(), s.bAn);
        const QImage bildschirm = gitter();
        for (const Aufnahme& a : kAufnahmen) {
            const qsizetype k = index(a.bild);
            ASSERT_GE(k, 0);
            EXPECT_EQ(zeigtMarke(bildschirm, k), s.bAn && a.bEigenerTon) << a.bild;
        }
        if (s.bAn)
            SaveScreenshot(*m_pFrame, u"bildaudio-marken"_s);
    }
    beenden();
}

} // namespace
