// The group date offscreen, over a real SQLite database "Urlaub" made through the program's own
// API, with eight pictures of which five are marked. The pictures are linked JPEGs that the
// exiv2 program tags with three different EXIF dates; what "Ausführen" writes is read back by the
// sqlite3 shell. Checked: the date check (two-digit years, impossible dates, spans), setting,
// shifting and taking the dates from the files, the skipped pictures in the error list, the
// examples of the first marked picture, Enter, "Rücksetzen" and the hint line.

#include "search/DlgGruppenDatum.h"

#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/db/KuvoSQLite.h"
#include "core/db/SqliteOpen.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "resources/StringTable.h"
#include "search/SucheIds.h"
#include "tests/support/FakeKuvoDokument.h"
#include "tests/support/ForeignSqliteLock.h"
#include "tests/support/KuvoTestFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

/// What a picture's file carries.
enum class GdDatei {
    DreiDaten, ///< DateTimeDigitized, DateTimeOriginal and DateTime, all different
    OhneDigitalisiert, ///< only DateTimeOriginal and DateTime
    OhneExif, ///< a JPEG without metadata
    Fehlt, ///< no file at all
};

struct GdBild
{
    QString strDatum; ///< "YYYY-MM-DD HH:MM:SS" or empty (undated)
    bool bMarkiert;
    GdDatei datei;
};

class DlgGruppenDatumTest : public KuvoTestFixture
{
protected:
    void dienste(CoreServices& s) override
    {
        s.ui.feedback = &m_feedback;
        s.document.databaseDocument = &m_dokument;
    }
    void TearDown() override
    {
        m_liste.DeleteAll();
        KuvoTestFixture::TearDown();
    }

    /// The EXIF dates of picture `i`'s file: digitized, original, file date.
    static QStringList exifDaten(int i)
    {
        return { u"2001:02:%1 10:00:00"_s.arg(i + 1, 2, 10, QChar(u'0')),
            u"2002:03:%1 11:00:00"_s.arg(i + 1, 2, 10, QChar(u'0')),
            u"2003:04:%1 12:00:00"_s.arg(i + 1, 2, 10, QChar(u'0')) };
    }

    /// A JPEG made with QImage and tagged by the exiv2 program as `datei` says.
    QString jpeg(int i, GdDatei datei)
    {
        const QString strPfad = m_tmp.file(u"bilder%1/bild%2.jpg"_s.arg(m_nDatenbanken).arg(i));
        if (datei == GdDatei::Fehlt)
            return strPfad;
        QImage bild(40, 30, QImage::Format_RGB32);
        bild.fill(QColor(40, 120, 200));
        EXPECT_TRUE(bild.save(strPfad, "JPEG", 85));
        if (datei == GdDatei::OhneExif)
            return strPfad;
        const QStringList daten = exifDaten(i);
        QStringList args;
        if (datei == GdDatei::DreiDaten)
            args << u"-M"_s << u"set Exif.Photo.DateTimeDigitized Ascii "_s + daten[0];
        args << u"-M"_s << u"set Exif.Photo.DateTimeOriginal Ascii "_s + daten[1];
        args << u"-M"_s << u"set Exif.Image.DateTime Ascii "_s + daten[2] << strPfad;
        QProcess exiv2;
        exiv2.start(QStandardPaths::findExecutable(u"exiv2"_s), args);
        EXPECT_TRUE(exiv2.waitForFinished(60000));
        EXPECT_EQ(exiv2.exitCode(), 0) << qPrintable(QString::fromLocal8Bit(exiv2.readAllStandardError()));
        return strPfad;
    }

    /// "Urlaub" with the pictures of `bilder` (keys 1, 2, ...), each linked to its file, open,
    /// all shown, marked as they say.
    void datenbank(const QList<GdBild>& bilder)
    {
        // Each database of a test gets folders and a registry name of its own.
        ++m_nDatenbanken;
        m_tmp.mkdir(u"bilder%1"_s.arg(m_nDatenbanken));
        const QString strRelativ = u"urlaub%1"_s.arg(m_nDatenbanken);
        const QString strOrdner = m_tmp.mkdir(strRelativ) + u'/';
        m_strDatei = CKuvo::MakeDatenbankFileName(strOrdner, true);
        ASSERT_TRUE(CKuvo::CreateDatenbank(m_strDatei, 36, u"Urlaub"_s, true, QString(), true));
        {
            CKuvoSQLite db;
            ASSERT_TRUE(db.Open(m_strDatei, false, false));
            ASSERT_TRUE(db.BeginTransaction());
            for (qsizetype i = 0; i < bilder.size(); ++i) {
                CBild bild;
                bild.SetText(u"Bild %1"_s.arg(i + 1), CBild::TEXT_BESCHREIBUNG);
                bild.SetText(jpeg(int(i), bilder[i].datei), CBild::TEXT_DATEINAME);
                bild.SetExtention(u"jpg");
                const QString& d = bilder[i].strDatum;
                bild.SetDatum(d.isEmpty()
                        ? COleDateTime::Null()
                        : COleDateTime(d.mid(0, 4).toInt(), d.mid(5, 2).toInt(), d.mid(8, 2).toInt(),
                            d.mid(11, 2).toInt(), d.mid(14, 2).toInt(), d.mid(17, 2).toInt()));
                ASSERT_GT(db.AddBild(bild), 0);
            }
            ASSERT_TRUE(db.CommitTransaction());
        }
        CKuvoIni::SetDefaultDB(registrieren(strRelativ, u"Urlaub %1"_s.arg(m_nDatenbanken)));
        ASSERT_TRUE(m_kuvo.Open());
        m_liste.DeleteAll();
        for (qsizetype i = 0; i < bilder.size(); ++i) {
            std::unique_ptr<CBild> pBild = m_kuvo.ReadBild(QString(), i + 1);
            ASSERT_NE(pBild, nullptr);
            if (bilder[i].bMarkiert)
                pBild->m_nFlags |= CBild::FLAG_SELECTED;
            m_liste.Add(pBild.release());
        }
    }

    /// Eight pictures, 1, 2, 4, 6 and 7 marked; picture 4 (marked) undated; picture 7 (marked)
    /// without EXIF, picture 6 (marked) without a file; picture 1 lacks the digitized date.
    void achtBilder()
    {
        datenbank({
            { u"2010-05-01 08:00:00"_s, true, GdDatei::OhneDigitalisiert },
            { u"2010-05-02 09:30:00"_s, true, GdDatei::DreiDaten },
            { u"2010-05-03 10:00:00"_s, false, GdDatei::DreiDaten },
            { QString(), true, GdDatei::DreiDaten },
            { u"2010-05-05 12:00:00"_s, false, GdDatei::DreiDaten },
            { u"2010-05-06 13:00:00"_s, true, GdDatei::Fehlt },
            { u"2010-05-07 14:00:00"_s, true, GdDatei::OhneExif },
            { u"2010-05-08 15:00:00"_s, false, GdDatei::DreiDaten },
        });
    }

    std::unique_ptr<CDlgGruppenDatum> oeffnen()
    {
        auto pDlg = std::make_unique<CDlgGruppenDatum>();
        pDlg->m_pBilder = &m_liste;
        pDlg->m_pKuvo = &m_kuvo;
        pDlg->InitDialog();
        pDlg->show();
        pDlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(pDlg.get()));
        return pDlg;
    }

    /// The Datum column of every row as the sqlite3 shell reads it, by key.
    QStringList daten() const
    {
        QProcess p;
        p.start(QStandardPaths::findExecutable(u"sqlite3"_s),
            { m_strDatei, u"SELECT ifnull(Datum, '') FROM [TEXT] ORDER BY ID"_s });
        EXPECT_TRUE(p.waitForFinished(10000));
        QStringList zeilen = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
        if (!zeilen.isEmpty() && zeilen.back().isEmpty())
            zeilen.removeLast();
        return zeilen;
    }

    static void setze(CDlgGruppenDatum& dlg, const std::array<const char*, 6>& felder)
    {
        for (int i = 0; i < CDlgGruppenDatum::FELDER; ++i)
            dlg.Edit(i)->setText(QString::fromUtf8(felder[size_t(i)]));
    }
    static void klick(QWidget& dlg, int nId)
    {
        auto* p = dlg.findChild<QAbstractButton*>(u"ctl_%1"_s.arg(nId));
        ASSERT_NE(p, nullptr) << nId;
        p->click();
    }

    RecordingFeedback m_feedback;
    FakeKuvoDokument m_dokument { m_kuvo };
    CBildArray m_liste;
    QString m_strDatei;
    int m_nDatenbanken = 0;
};

} // namespace

// The date check: typed two-digit years follow the program's one rule, so "99" is 1999 (not
// 2099) already in the preview; impossible dates are refused with 629 only when reported; all
// fields empty is no date at all; a span may be negative.
TEST_F(DlgGruppenDatumTest, TheDateCheckReadsTypedYearsByTheOneRuleAndRefusesImpossibleDates)
{
    struct Fall
    {
        const char* name;
        int nArt;
        std::array<const char*, 6> felder; // day, month, year, hour, minute, second
        bool bErgebnis;
        const char* pszDatum; // kind 0: the date as the preview shows it
        qint64 nSpanne; // kind 1: seconds
        bool bBox; // 629 shown with the report flag
    };
    const Fall faelle[] = {
        { "year 5", 0, { "7", "6", "5", "", "", "" }, true, "07.06.2005  00:00:00", 0, false },
        { "year 30", 0, { "1", "1", "30", "", "", "" }, true, "01.01.2030  00:00:00", 0, false },
        { "year 31", 0, { "1", "1", "31", "", "", "" }, true, "01.01.1931  00:00:00", 0, false },
        { "year 99", 0, { "1", "1", "99", "", "", "" }, true, "01.01.1999  00:00:00", 0, false },
        { "four digits", 0, { "31", "12", "1987", "23", "59", "58" }, true, "31.12.1987  23:59:58", 0,
            false },
        { "month 13", 0, { "1", "13", "2005", "", "", "" }, false, "", 0, true },
        { "day 0", 0, { "0", "6", "2005", "", "", "" }, false, "", 0, true },
        { "empty year", 0, { "7", "6", "", "", "", "" }, false, "", 0, true },
        { "all empty", 0, { "", "", "", "", "", "" }, false, "", 0, false },
        { "back 12 hours", 1, { "-1", "", "", "12", "", "" }, true, "", -12 * 3600, false },
        { "span of all four", 1, { "2", "99", "99", "-1", "30", "-5" }, true, "", 2 * 86400 - 3600 + 1800 - 5,
            false },
    };
    datenbank({ { u"2010-05-01 08:00:00"_s, true, GdDatei::OhneExif } });
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        m_feedback.shown.clear();
        CDlgGruppenDatum dlg;
        dlg.m_pBilder = &m_liste;
        dlg.m_pKuvo = &m_kuvo;
        dlg.m_nArt = f.nArt;
        for (size_t i = 0; i < f.felder.size(); ++i)
            dlg.m_str[i] = QString::fromUtf8(f.felder[i]);
        COleDateTime datum;
        CDlgGruppenDatum::Spanne spanne;
        EXPECT_EQ(dlg.PruefeDatum(datum, spanne, true), f.bErgebnis);
        if (f.nArt == 0 && f.bErgebnis) {
            EXPECT_EQ(datum.Format(u"%d.%m.%Y  %H:%M:%S"_s), QString::fromUtf8(f.pszDatum));
        }
        if (f.nArt == 1) {
            EXPECT_EQ(spanne.nSekunden, f.nSpanne);
        }
        ASSERT_EQ(m_feedback.shown.size(), f.bBox ? 1 : 0);
        if (f.bBox) {
            EXPECT_EQ(m_feedback.shown[0].second, u"Datum ist falsch"_s);
        }
        // Without the report flag nothing is ever shown.
        m_feedback.shown.clear();
        dlg.PruefeDatum(datum, spanne, false);
        EXPECT_TRUE(m_feedback.shown.isEmpty());
    }
    // The preview shows the year before anything is written.
    auto pDlg = oeffnen();
    setze(*pDlg, { "1", "1", "99", "", "", "" });
    EXPECT_EQ(pDlg->Ergebnis()->text(), u"01.01.1999  00:00:00"_s);
    setze(*pDlg, { "1", "13", "99", "", "", "" });
    EXPECT_EQ(pDlg->Ergebnis()->text(), u"Datum ist falsch"_s);
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

// "Ausführen" in kind 0 gives exactly the marked pictures the date; in kind 1 it moves each
// dated marked picture and leaves the undated one undated; an impossible date writes nothing.
TEST_F(DlgGruppenDatumTest, SettingAndShiftingReachExactlyTheMarkedPictures)
{
    achtBilder();
    const QStringList vorher = daten();
    ASSERT_EQ(vorher.size(), 8);
    {
        auto pDlg = oeffnen();
        setze(*pDlg, { "1", "13", "2005", "", "", "" });
        klick(*pDlg, CDlgGruppenDatum::IDC_AUSFUEHREN);
        EXPECT_EQ(m_feedback.shown.size(), 1);
        EXPECT_EQ(daten(), vorher) << "nothing written";
        m_feedback.shown.clear();
        m_feedback.meldungen.clear();

        setze(*pDlg, { "7", "6", "5", "", "", "" });
        klick(*pDlg, CDlgGruppenDatum::IDC_AUSFUEHREN);
        EXPECT_TRUE(pDlg->isVisible()) << "the dialog stays open";
        EXPECT_TRUE(m_feedback.meldungen.isEmpty()) << qPrintable(m_feedback.meldungen.join(u'\n'));
        const QString d = u"2005-06-07 00:00:00"_s;
        EXPECT_EQ(daten(), QStringList({ d, d, vorher[2], d, vorher[4], d, d, vorher[7] }));
        EXPECT_EQ(m_liste.GetAt(3)->m_Datum.Format(u"%Y-%m-%d"_s), u"2005-06-07"_s) << "in memory too";
    }
    // Kind 1 on a fresh database: back 12 hours.
    m_liste.DeleteAll();
    m_kuvo.Close();
    achtBilder();
    auto pDlg = oeffnen();
    klick(*pDlg, CDlgGruppenDatum::IDC_ART_KORREKTUR);
    EXPECT_FALSE(pDlg->Edit(CDlgGruppenDatum::MONAT)->isEnabled());
    EXPECT_FALSE(pDlg->Edit(CDlgGruppenDatum::JAHR)->isEnabled());
    setze(*pDlg, { "-1", "", "", "12", "", "" });
    EXPECT_EQ(pDlg->Ergebnis()->text(), u"30.04.2010  20:00:00"_s) << "the first date moved";
    klick(*pDlg, CDlgGruppenDatum::IDC_AUSFUEHREN);
    EXPECT_TRUE(m_feedback.meldungen.isEmpty()) << qPrintable(m_feedback.meldungen.join(u'\n'));
    EXPECT_EQ(daten(),
        QStringList({ u"2010-04-30 20:00:00"_s, u"2010-05-01 21:30:00"_s, u"2010-05-03 10:00:00"_s, QString(),
            u"2010-05-05 12:00:00"_s, u"2010-05-06 01:00:00"_s, u"2010-05-07 02:00:00"_s,
            u"2010-05-08 15:00:00"_s }));
    EXPECT_FALSE(m_liste.GetAt(3)->m_Datum.isValid()) << "undated stays undated";
}

// "Ausführen" of the properties takes the chosen EXIF date of each marked picture's file; a
// picture whose file lacks it, or that has no file, keeps its date, is not written, and is
// named once in the error list with the count.
TEST_F(DlgGruppenDatumTest, TakingTheDatesFromTheFilesSkipsAndNamesThePicturesWithout)
{
    struct Fall
    {
        const char* name;
        int nRadio;
        int nIndex; // into exifDaten
    };
    const Fall faelle[] = {
        { "digitized", CDlgGruppenDatum::IDC_EIGENSCHAFT, 0 },
        { "original", CDlgGruppenDatum::IDC_EIGENSCHAFT + 1, 1 },
        { "file date", CDlgGruppenDatum::IDC_EIGENSCHAFT + 2, 2 },
    };
    achtBilder();
    const QStringList vorher = daten();
    const auto alsSpalte = [](const QString& exif) {
        QString s = exif;
        s[4] = u'-';
        s[7] = u'-';
        return s;
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        m_feedback.meldungen.clear();
        auto pDlg = oeffnen();
        klick(*pDlg, f.nRadio);
        klick(*pDlg, CDlgGruppenDatum::IDC_AUSFUEHREN_EIGENSCHAFT);
        QStringList erwartet = vorher;
        for (int i : { 1, 3 })
            erwartet[i] = alsSpalte(exifDaten(i)[f.nIndex]);
        // Picture 1 lacks only the digitized date.
        if (f.nIndex > 0)
            erwartet[0] = alsSpalte(exifDaten(0)[f.nIndex]);
        EXPECT_EQ(daten(), erwartet);
        const int nOhne = f.nIndex == 0 ? 3 : 2;
        ASSERT_EQ(m_feedback.meldungen.size(), 1) << "one list at the end";
        const QString strListe = m_feedback.meldungen[0];
        EXPECT_TRUE(strListe.contains(u"Bild 6 (\"Bild 6\"): die Bilddatei \""_s)) << qPrintable(strListe);
        EXPECT_TRUE(strListe.contains(u"Bild 7 (\"Bild 7\"): die Bilddatei hat kein"_s))
            << qPrintable(strListe);
        EXPECT_EQ(strListe.contains(u"Bild 1 (\"Bild 1\")"_s), f.nIndex == 0) << qPrintable(strListe);
        EXPECT_TRUE(
            strListe.contains(StringTable::format(Res::IDS_GRUPPENDATUM_BILANZ, { 5 - nOhne, 5, nOhne, 0 })))
            << qPrintable(strListe);
        EXPECT_EQ(m_liste.GetAt(6)->m_Datum.Format(u"%Y-%m-%d %H:%M:%S"_s), vorher[6]) << "kept in memory";
    }
}

// Opening shows the first marked picture's date and its three property dates, "Nicht vorhanden !"
// where its file lacks one; Enter does not close; "Rücksetzen" empties the preview in kind 0 and
// shows the first date in kind 1; the hint line follows field and kind.
TEST_F(DlgGruppenDatumTest, OpeningEnterResetAndTheHintLine)
{
    achtBilder();
    auto pDlg = oeffnen();
    EXPECT_EQ(pDlg->windowTitle(), u"Gruppendatum für alle 5 markierten Bilder"_s);
    EXPECT_EQ(pDlg->Beispiel(0)->text(), u"01.05.2010  08:00:00"_s);
    EXPECT_EQ(pDlg->Beispiel(1)->text(), u"Nicht vorhanden !"_s);
    EXPECT_EQ(pDlg->Beispiel(2)->text(), u"01.03.2002  11:00:00"_s);
    EXPECT_EQ(pDlg->Beispiel(3)->text(), u"01.04.2003  12:00:00"_s);
    const QStringList felder { u"01"_s, u"05"_s, u"2010"_s, u"08"_s, u"00"_s, u"00"_s };
    for (int i = 0; i < CDlgGruppenDatum::FELDER; ++i)
        EXPECT_EQ(pDlg->Edit(i)->text(), felder[i]) << i;
    EXPECT_EQ(pDlg->Ergebnis()->text(), u"01.05.2010  08:00:00"_s);
    EXPECT_TRUE(pDlg->findChild<QRadioButton*>(u"ctl_2909"_s)->font().bold());
    EXPECT_EQ(pDlg->Hinweis()->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_EQ(pDlg->Ergebnis()->palette().color(QPalette::WindowText), QColor(0, 0, 128));

    // Hints: day in kind 0, then in kind 1; leaving the field empties the line.
    pDlg->Edit(CDlgGruppenDatum::TAG)->setFocus();
    EXPECT_EQ(pDlg->Hinweis()->text(), u"Der Tag muß zwischen 1 und 31 liegen."_s);
    pDlg->Edit(CDlgGruppenDatum::STUNDE)->setFocus();
    EXPECT_EQ(pDlg->Hinweis()->text(), u"Die Stunde muß zwischen 0 und 23 liegen oder leer sein."_s);
    klick(*pDlg, CDlgGruppenDatum::IDC_ART_KORREKTUR);
    pDlg->Edit(CDlgGruppenDatum::TAG)->setFocus();
    EXPECT_EQ(pDlg->Hinweis()->text(), u"Die Tage können positiv oder negativ sein."_s);
    SaveScreenshot(*pDlg, u"gruppendatum"_s);

    // Enter in a field closes nothing and writes nothing.
    const QStringList vorher = daten();
    QTest::keyClick(pDlg->Edit(CDlgGruppenDatum::TAG), Qt::Key_Return);
    QTest::keyClick(pDlg->Edit(CDlgGruppenDatum::TAG), Qt::Key_Enter);
    EXPECT_TRUE(pDlg->isVisible());
    EXPECT_EQ(daten(), vorher);

    // "Rücksetzen": kind 1 shows the first date unchanged, kind 0 an empty preview.
    klick(*pDlg, CDlgGruppenDatum::IDC_RUECKSETZEN);
    for (int i = 0; i < CDlgGruppenDatum::FELDER; ++i)
        EXPECT_EQ(pDlg->Edit(i)->text(), QString()) << i;
    EXPECT_EQ(pDlg->Ergebnis()->text(), u"01.05.2010  08:00:00"_s);
    klick(*pDlg, CDlgGruppenDatum::IDC_ART_DATUM);
    EXPECT_TRUE(pDlg->Edit(CDlgGruppenDatum::JAHR)->isEnabled());
    klick(*pDlg, CDlgGruppenDatum::IDC_RUECKSETZEN);
    EXPECT_EQ(pDlg->Ergebnis()->text(), QString());
    // All empty: "Ausführen" does nothing, silently.
    klick(*pDlg, CDlgGruppenDatum::IDC_AUSFUEHREN);
    EXPECT_TRUE(m_feedback.meldungen.isEmpty());
    EXPECT_EQ(daten(), vorher);
}

// Another program holds the database longer than the busy timeout: nothing is written, the dates
// in memory stay as stored, and one list at the end says why and how many were not written (no
// line, and no box, per picture).
TEST_F(DlgGruppenDatumTest, ALockOfAnotherProgramLeavesEveryDateAndSaysSoOnce)
{
    achtBilder();
    const QStringList vorher = daten();
    auto pDlg = oeffnen();
    setze(*pDlg, { "7", "6", "2005", "", "", "" });
    {
        ForeignSqliteLock sperre(m_strDatei);
        ASSERT_TRUE(sperre.gesperrt());
        klick(*pDlg, CDlgGruppenDatum::IDC_AUSFUEHREN);
    }
    EXPECT_EQ(daten(), vorher);
    for (qsizetype i = 0; i < m_liste.GetSize(); ++i)
        EXPECT_EQ(m_liste.GetAt(i)->m_Datum.Format(u"%Y-%m-%d %H:%M:%S"_s), vorher[i]) << i;
    ASSERT_EQ(m_feedback.meldungen.size(), 1) << qPrintable(m_feedback.meldungen.join(u"\n---\n"_s));
    EXPECT_EQ(m_feedback.meldungen[0],
        u"Liste:\n\n"_s + StringTable::format(Res::IDS_GRUPPENTEXTE_GESPERRT, { kSqliteBusyTimeoutMs / 1000 })
            + u'\n' + StringTable::format(Res::IDS_GRUPPENDATUM_BILANZ, { 0, 5, 0, 5 }));
    // Once the lock is gone the same press writes them.
    m_feedback.meldungen.clear();
    klick(*pDlg, CDlgGruppenDatum::IDC_AUSFUEHREN);
    EXPECT_TRUE(m_feedback.meldungen.isEmpty()) << qPrintable(m_feedback.meldungen.join(u'\n'));
    EXPECT_EQ(daten().count(u"2005-06-07 00:00:00"_s), 5);
}
