// The saved shown list: narrowing to the selected pictures and getting the whole list
// back, pictures deleted meanwhile, pictures of other databases, and when a restore is
// not possible.

#include "core/db/BilderSaveAndRestore.h"

#include "core/list/BildArray.h"
#include "tests/core/db/KuvoFixture.h"

using namespace kuvotest;

namespace {

class BilderSaveAndRestore : public KuvoFixture
{
protected:
    void SetUp() override
    {
        KuvoFixture::SetUp();
        m_strK1 = anlegenUndAuswaehlen(u"eins"_qs, u"Eins"_qs, 5);
        anlegen(u"zwei"_qs, u"Zwei"_qs, 2);
        m_strK2 = registrieren(u"zwei"_qs, u"Zwei"_qs);
        ASSERT_TRUE(m_kuvo.OpenDatenbank(m_strK1));
        ASSERT_TRUE(m_kuvo.ReadAll(m_liste, 0));
        m_dokument.geleert = 0;
    }

    // Keys and selection of the list: "1", "2*" ...
    QStringList inhalt() const
    {
        QStringList ergebnis;
        for (const CBild* p : m_liste) {
            ergebnis.append(QString::number(p->m_nKey)
                + (p->m_nFlags & CBild::FLAG_SELECTED ? u"*"_qs : QString())
                + (p->TextView(CBild::TEXT_DBKEY).isEmpty() ? QString()
                                                            : u"@"_qs + p->GetText(CBild::TEXT_DBKEY)));
        }
        return ergebnis;
    }

    // What "Nur markierte Bilder anzeigen" does after saving.
    void nurMarkierte()
    {
        for (qsizetype i = m_liste.GetUpperBound(); i >= 0; --i) {
            CBild* p = m_liste.GetAt(i);
            if (!(p->m_nFlags & CBild::FLAG_SELECTED)) {
                m_liste.RemoveAt(i);
                delete p;
            }
        }
    }

    QString m_strK1;
    QString m_strK2;
    CBildArray m_liste;
    CBilderSaveAndRestore m_gespeichert;
};

} // namespace

TEST_F(BilderSaveAndRestore, RestoreBringsBackOrderAndSelection)
{
    m_liste.GetAt(1)->m_nFlags |= CBild::FLAG_SELECTED;
    m_liste.GetAt(3)->m_nFlags |= CBild::FLAG_SELECTED;
    EXPECT_FALSE(m_gespeichert.CanRestore(m_kuvo));
    m_gespeichert.Save(m_liste, m_kuvo);
    nurMarkierte();
    ASSERT_EQ(inhalt(), (QStringList { u"2*"_qs, u"4*"_qs }));
    ASSERT_TRUE(m_gespeichert.CanRestore(m_kuvo));

    ASSERT_TRUE(m_gespeichert.Restore(m_liste, m_kuvo));
    EXPECT_EQ(inhalt(), (QStringList { u"1"_qs, u"2*"_qs, u"3"_qs, u"4*"_qs, u"5"_qs }));
    // The saved entries stay: the command can be used again.
    EXPECT_TRUE(m_gespeichert.CanRestore(m_kuvo));

    // A picture deleted in between is simply missing.
    ASSERT_TRUE(m_kuvo.DeleteBild(3, QString()));
    ASSERT_TRUE(m_gespeichert.Restore(m_liste, m_kuvo));
    EXPECT_EQ(inhalt(), (QStringList { u"1"_qs, u"2*"_qs, u"4*"_qs, u"5"_qs }));

    m_gespeichert.Clear();
    EXPECT_FALSE(m_gespeichert.CanRestore(m_kuvo));
    EXPECT_FALSE(m_gespeichert.Restore(m_liste, m_kuvo));
    EXPECT_EQ(m_liste.GetSize(), 4);
}

TEST_F(BilderSaveAndRestore, PicturesOfOtherDatabasesComeFromTheirOwn)
{
    std::unique_ptr<CBild> pFremd = m_kuvo.ReadBild(m_strK2, 2);
    ASSERT_TRUE(pFremd);
    pFremd->m_nFlags |= CBild::FLAG_SELECTED;
    m_liste.InsertAt(1, pFremd.release());
    m_gespeichert.Save(m_liste, m_kuvo);
    nurMarkierte();
    ASSERT_TRUE(m_gespeichert.Restore(m_liste, m_kuvo));
    EXPECT_EQ(inhalt(), (QStringList { u"1"_qs, u"2*@"_qs + m_strK2, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs }));
    EXPECT_EQ(m_liste.GetAt(1)->GetText(CBild::TEXT_BESCHREIBUNG), u"Bild 1"_qs);
    EXPECT_EQ(m_liste.GetAt(2)->GetText(CBild::TEXT_BESCHREIBUNG), u"Bild 1"_qs);
    // The saved database is still the open one, and an empty slot 7 still means it.
    EXPECT_TRUE(m_kuvo.IsOpenName(m_strK1));
    EXPECT_EQ(m_dokument.geleert, 0);
}

TEST_F(BilderSaveAndRestore, NoRestoreWhileAnotherDatabaseIsOpen)
{
    m_gespeichert.Save(m_liste, m_kuvo);
    ASSERT_TRUE(m_kuvo.OpenDatenbank(m_strK2));
    EXPECT_FALSE(m_gespeichert.CanRestore(m_kuvo));
    CBildArray andere;
    andere.Add(new CBild);
    EXPECT_FALSE(m_gespeichert.Restore(andere, m_kuvo));
    EXPECT_EQ(andere.GetSize(), 1);

    // Two folders opened by path have no key: the folder tells them apart.
    ASSERT_TRUE(m_kuvo.OpenExtern(ordner(u"eins"_qs), false));
    m_gespeichert.Save(m_liste, m_kuvo);
    EXPECT_TRUE(m_gespeichert.CanRestore(m_kuvo));
    ASSERT_TRUE(m_kuvo.OpenExtern(ordner(u"zwei"_qs), false));
    EXPECT_FALSE(m_gespeichert.CanRestore(m_kuvo));
}
