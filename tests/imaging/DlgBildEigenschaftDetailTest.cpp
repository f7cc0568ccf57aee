// The detail window of a picture's properties on real widgets offscreen: which picture it takes
// in modeless and modal use, what its title and list show, a dying picture dropped, and that it
// neither loads nor frees a picture's bitmap (an editing dialog may draw from one).

#include "imaging/DlgBildEigenschaftDetail.h"

#include "imaging/PropertyListe.h"
#include "tests/imaging/BildbearbeitungFixture.h"
#include "ui/controls/NeuListCtrl.h"

#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtWidgets/QHeaderView>

using namespace Qt::StringLiterals;

namespace {

class DlgBildEigenschaftDetailTest : public BildbearbeitungFixture
{
protected:
    /// A JPEG of the shown list whose artist exiv2 set to `strKuenstler`.
    CBild* getaggt(const QString& name, const QString& strKuenstler)
    {
        CBild* p = neuesBild(name, einfarbig(64, 48, Qt::darkCyan), 90);
        EXPECT_EQ(QProcess::execute(u"exiv2"_s,
                      { u"-M"_s, u"set Exif.Image.Artist "_s + strKuenstler, u"-M"_s,
                          u"set Exif.Image.Software Probe"_s, m_tmp.filePath(name) }),
            0);
        return p;
    }
    static QString wert(const CNeuListCtrl& liste, const QString& strName)
    {
        for (int i = 0; i < liste.GetItemCount(); ++i)
            if (liste.GetItemText(i, PropertyListe::SPALTE_NAME) == strName)
                return liste.GetItemText(i, PropertyListe::SPALTE_WERT);
        return {};
    }
};

TEST_F(DlgBildEigenschaftDetailTest, ModelessFollowsPicturesWithoutLoadingOrFreeingBitmaps)
{
    CBild* pA = getaggt(u"a.jpg"_s, u"Anna"_s);
    CBild* pB = getaggt(u"b.jpg"_s, u"Bert"_s);
    // An editing dialog holds A's bitmap: the window must leave it loaded.
    ASSERT_TRUE(pA->MakeBitmap());

    CDlgBildEigenschaftDetail dlg;
    dlg.ShowModeless();
    EXPECT_EQ(dlg.windowTitle(), u"Bildeigenschaften"_s);
    CNeuListCtrl& liste = *dlg.Liste();

    struct Schritt
    {
        const char* name;
        CBild* pBild;
        CBild* erwartet;
        QString kuenstler;
    };
    const Schritt schritte[] = {
        { "A, whose bitmap another holds", pA, pA, u"Anna"_s },
        { "B, read from its file", pB, pB, u"Bert"_s },
        { "B again changes nothing", pB, pB, u"Bert"_s },
        { "none", nullptr, nullptr, QString() },
        { "none again", nullptr, nullptr, QString() },
        { "A", pA, pA, u"Anna"_s },
    };
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.name);
        dlg.SetBild(s.pBild);
        EXPECT_EQ(dlg.GetBild(), s.erwartet);
        EXPECT_EQ(dlg.windowTitle(), s.erwartet ? s.erwartet->GetBildPath() : u"Bildeigenschaften"_s);
        EXPECT_EQ(wert(liste, u"Artist"_s), s.kuenstler);
        EXPECT_EQ(liste.GetItemCount() == 0, s.erwartet == nullptr);
        EXPECT_NE(pA->GetBitmap(), nullptr) << "the window freed a bitmap it did not load";
        EXPECT_EQ(pB->GetBitmap(), nullptr) << "the window loaded a picture's pixels";
    }
}

TEST_F(DlgBildEigenschaftDetailTest, ADyingPictureIsDroppedOthersAreKept)
{
    CBild* pA = getaggt(u"a.jpg"_s, u"Anna"_s);
    CBild* pB = getaggt(u"b.jpg"_s, u"Bert"_s);
    CDlgBildEigenschaftDetail dlg;
    dlg.ShowModeless();
    dlg.SetBild(pA);
    ASSERT_GT(dlg.Liste()->GetItemCount(), 0);

    // Another picture dies: nothing changes.
    m_liste.RemoveAt(1);
    delete pB;
    EXPECT_EQ(dlg.GetBild(), pA);
    EXPECT_EQ(wert(*dlg.Liste(), u"Artist"_s), u"Anna"_s);

    // The shown one dies: empty list, title 294.
    m_liste.RemoveAt(0);
    delete pA;
    EXPECT_EQ(dlg.GetBild(), nullptr);
    EXPECT_EQ(dlg.Liste()->GetItemCount(), 0);
    EXPECT_EQ(dlg.windowTitle(), u"Bildeigenschaften"_s);
}

TEST_F(DlgBildEigenschaftDetailTest, ModalShowsTheLoadedBitmapsItemsAndIgnoresSetBild)
{
    CBild* pA = getaggt(u"a.jpg"_s, u"Anna"_s);
    CBild* pB = getaggt(u"b.jpg"_s, u"Bert"_s);
    ASSERT_TRUE(pA->MakeBitmap());
    // An edit that lives only in the loaded bitmap (as the editor makes them).
    auto* pBitmap = const_cast<GdiBitmap*>(pA->GetBitmap());
    for (PropertyItem& item : pBitmap->properties)
        if (item.id == 315)
            item.value = QByteArray("Clara") + '\0';

    {
        CDlgBildEigenschaftDetail dlg;
        dlg.SetModalBild(pA);
        bool bGesehen = false;
        QTimer::singleShot(0, &dlg, [&] {
            bGesehen = true;
            EXPECT_TRUE(dlg.IstModal());
            EXPECT_EQ(dlg.windowTitle(), pA->GetBildPath());
            EXPECT_EQ(wert(*dlg.Liste(), u"Artist"_s), u"Clara"_s);
            dlg.SetBild(pB);
            EXPECT_EQ(dlg.GetBild(), pA) << "modal use ignores SetBild";
            dlg.accept();
        });
        EXPECT_EQ(dlg.exec(), QDialog::Accepted);
        EXPECT_TRUE(bGesehen);
        EXPECT_EQ(dlg.Liste()->GetItemCount(), 0) << "OK clears the list";
    }
    EXPECT_NE(pA->GetBitmap(), nullptr);

    // Without a picture, or with a missing file and no bitmap, it ends at once.
    CDlgBildEigenschaftDetail ohne;
    EXPECT_EQ(ohne.exec(), QDialog::Rejected);
    CBild* pWeg = bildMitDatei(m_tmp.filePath(u"fehlt.jpg"_s), QSize(10, 10));
    CDlgBildEigenschaftDetail weg;
    weg.SetModalBild(pWeg);
    EXPECT_EQ(weg.exec(), QDialog::Rejected);
}

} // namespace
