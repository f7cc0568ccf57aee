// "Bilderexport" offscreen over picture files the test writes (JPEGs with camera EXIF set by
// exiv2, PNGs): the names and the example, copies compared with cmp, the metadata of re-encoded
// files read by exiv2, Esc and failures, and the targets that must be refused: a database's
// folder, the home folder, a folder whose name differs only by case, and names that are sources.

#include "export/DlgBilderexport.h"

#include "core/ini/IniFile.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "export/ExportIds.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

/// Esc comes with the `nNach`-th poll.
class BxEscFeedback : public RecordingFeedback
{
public:
    bool IsAbbruch() override
    {
        // The count goes up before the comparison. With nNach at 3 the first two polls answer no,
        // the third and all later ones yes; tests must set the counter back before they use it
        // again.
        ++abbruchFragen;
        return nNach > 0 && abbruchFragen >= nNach;
    }
    // 0 means that Esc is never pressed.
    int nNach = 0;
};

QString BxProgramm(const QString& strName)
{
    // The result is empty when the program is not in the search path, and the tests use that to
    // skip themselves.
    return QStandardPaths::findExecutable(strName);
}

/// The output of an outside program, or a null string when it is missing or failed to start.
QString BxAusgabe(const QString& strProgramm, const QStringList& argumente)
{
    // Running longer than 20 seconds also counts as a failure and gives the null string.
    QProcess p;
    p.start(BxProgramm(strProgramm), argumente);
    if (!p.waitForFinished(20000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool BxGleich(const QString& a, const QString& b)
{
    QProcess p;
    p.start(BxProgramm(u"cmp"_s), { a, b });
    // cmp ends with 0 only for equal contents, so a file that is missing or cannot be read counts
    // as different. The exit code means something only after a normal exit, hence the check before
    // it.
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Fixture for the export tests. kameraJpeg() writes a source file, zeigen() lists it, and
// exportieren() fills in the dialog, presses "Export" and hands the dialog back. What happened is
// then read from the target folder, from the messages recorded in m_feedback and from whether the
// dialog is still visible.
class BilderexportTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        m_pIni = std::make_unique<PrivateProfile>(m_tmp.file(u"Korvinax.ini"_s));
        changeServices([this](CoreServices& s) {
            s.ui.feedback = &m_feedback;
            s.document.programProfile = m_pIni.get();
        });
    }
    void TearDown() override
    {
        m_liste.DeleteAll(true);
        CoreServicesFixture::TearDown();
    }

    /// A camera JPEG `strRelativ` of its own colour with EXIF make, model and date (set by exiv2).
    QString kameraJpeg(const QString& strRelativ, int i)
    {
        const QString strPfad = m_tmp.file(strRelativ);
        QDir().mkpath(QFileInfo(strPfad).path());
        // The number `i` sets the width, the hue, the model and the day, so pictures with
        // neighbouring numbers have different bytes and a mix-up shows. The day is 1 + i % 9, a
        // single digit that fits behind the fixed 0: picture 10 is dated 2021:06:02.
        QImage bild(64 + i, 48, QImage::Format_RGB32);
        bild.fill(QColor::fromHsv((i * 47) % 360, 200, 220));
        EXPECT_TRUE(bild.save(strPfad, "JPEG", 85));
        QProcess p;
        p.start(BxProgramm(u"exiv2"_s),
            { u"-M"_s + u"set Exif.Image.Make Fotowerk"_s, u"-M"_s + u"set Exif.Image.Model FW %1"_s.arg(i),
                u"-M"_s + u"set Exif.Photo.DateTimeOriginal 2021:06:0%1 10:20:30"_s.arg(1 + i % 9),
                strPfad });
        EXPECT_TRUE(p.waitForFinished(10000));
        return strPfad;
    }
    /// A shown picture of the file `strPfad` (which need not exist).
    CBild* zeigen(const QString& strPfad, bool bMarkiert = false)
    {
        // Neither a size nor the existence of the file is looked at here, so a test can list a
        // file that is missing.
        auto* p = new CBild;
        p->SetText(strPfad, CBild::TEXT_DATEINAME);
        p->SetExtention(QFileInfo(strPfad).suffix());
        if (bMarkiert)
            p->m_nFlags |= CBild::FLAG_SELECTED;
        m_liste.Add(p);
        return p;
    }
    void kameraBilder(int n)
    {
        // The names are padded to four digits, dsc0000.jpg and so on, in the order of the list.
        for (int i = 0; i < n; ++i)
            zeigen(kameraJpeg(u"quelle/dsc%1.jpg"_s.arg(i, 4, 10, QChar(u'0')), i));
    }

    /// The dialog with `stellen` applied to its controls, run through "Export".
    std::unique_ptr<CDlgBilderexport> exportieren(
        const QString& strZiel, int nFormat, const std::function<void(CDlgBilderexport&)>& stellen = {})
    {
        // The order counts. OnInitDialog fills the controls from the profile, so folder, format
        // and `stellen` come after it. The dialog is shown before the click, because the tests
        // take a hidden dialog afterwards to mean that the run closed it.
        auto pDlg = std::make_unique<CDlgBilderexport>(&m_liste);
        pDlg->OnInitDialog();
        pDlg->ZielEdit()->setText(strZiel);
        pDlg->FormatCombo()->setCurrentIndex(nFormat);
        if (stellen)
            stellen(*pDlg);
        pDlg->show();
        pDlg->ExportButton()->click();
        return pDlg;
    }
    static QStringList dateien(const QString& strOrdner)
    {
        return QDir(strOrdner).entryList(QDir::Files, QDir::Name);
    }
    static QStringList namen(const QString& strPrefix, int nVon, int nBis, const QString& strEndung)
    {
        QStringList l;
        for (int i = nVon; i <= nBis; ++i)
            l.append(strPrefix + QString::number(i) + strEndung);
        // Sorted as text, like the folder listing: pic10.jpg stands before pic2.jpg.
        l.sort();
        return l;
    }

    TempTree m_tmp;
    std::unique_ptr<PrivateProfile> m_pIni;
    BxEscFeedback m_feedback;
    CBildArray m_liste;
};

TEST_F(BilderexportTest, NamesNumbersAndTheExample)
{
    if (BxProgramm(u"exiv2"_s).isEmpty())
        GTEST_SKIP() << "exiv2 is not installed";
    // Eleven pictures take the numbers past 9, and from 995 on past 999.
    kameraBilder(11);
    // The marked pictures do not lie next to each other, so numbers taken from the list position
    // would show up as gaps.
    for (int i : { 2, 5, 9 })
        m_liste[i]->m_nFlags |= CBild::FLAG_SELECTED;
    struct Fall
    {
        const char* name;
        QString ziel;
        bool bMarkierte;
        std::function<void(CDlgBilderexport&)> stellen;
        QString beispiel;
        QStringList erwartet;
    };
    // Eleven pictures from 995 on need 995 to 999 and 1000 to 1005; with three digits the last six
    // simply get longer names. The example line shows four names even where only three pictures
    // are marked. The lower-case box is on by default, which is why one case clicks it to turn it
    // off.
    const Fall faelle[] = {
        { "defaults and JPEG", u"ziel/a"_s, false, {}, u"pic0.jpg,  pic1.jpg,  pic2.jpg,  pic3.jpg    usw."_s,
            namen(u"pic"_s, 0, 10, u".jpg"_s) },
        { "digits 3 from 995: the width is a minimum", u"ziel/b"_s, false,
            [](CDlgBilderexport& d) {
                d.NummerEdit()->setText(u"995"_s);
                d.StellenSpin()->setValue(3);
            },
            u"pic995.jpg,  pic996.jpg,  pic997.jpg,  pic998.jpg    usw."_s,
            namen(u"pic"_s, 995, 999, u".jpg"_s) + namen(u"pic"_s, 1000, 1005, u".jpg"_s) },
        { "marked pictures numbered without gaps", u"ziel/c"_s, true,
            [](CDlgBilderexport& d) {
                d.PrefixEdit()->setText(u"Urlaub_"_s);
                d.NummerEdit()->setText(u"7"_s);
                d.StellenSpin()->setValue(3);
            },
            u"urlaub_007.jpg,  urlaub_008.jpg,  urlaub_009.jpg,  urlaub_010.jpg    usw."_s,
            { u"urlaub_007.jpg"_s, u"urlaub_008.jpg"_s, u"urlaub_009.jpg"_s } },
        { "upper case kept without the lower-case box", u"ziel/d"_s, true,
            [](CDlgBilderexport& d) {
                d.PrefixEdit()->setText(u"Urlaub"_s);
                d.KleinBox()->click();
            },
            u"Urlaub0.jpg,  Urlaub1.jpg,  Urlaub2.jpg,  Urlaub3.jpg    usw."_s,
            { u"Urlaub0.jpg"_s, u"Urlaub1.jpg"_s, u"Urlaub2.jpg"_s } },
        // Only the names are lower-cased: "Export" and "export" are two folders here.
        { "a folder with capitals stays as typed", u"ziel/Export/Neu"_s, true, {},
            u"pic0.jpg,  pic1.jpg,  pic2.jpg,  pic3.jpg    usw."_s,
            { u"pic0.jpg"_s, u"pic1.jpg"_s, u"pic2.jpg"_s } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        m_feedback.meldungen.clear();
        // The dialog stores its choices, so without this a prefix or number from one case would be
        // the starting value of the next.
        m_pIni->DeleteSection(u"Bilderexport"_s);
        const QString strZiel = m_tmp.file(f.ziel);
        const auto pDlg = exportieren(strZiel, CDlgBilderexport::JPG, [&](CDlgBilderexport& d) {
            (f.bMarkierte ? d.MarkiertButton() : d.AlleButton())->setChecked(true);
            // Two cases have nothing to set, and calling an empty std::function would throw.
            if (f.stellen)
                f.stellen(d);
            d.UpdateBeispiel();
            EXPECT_EQ(d.Beispiel()->text(), f.beispiel);
        });
        EXPECT_TRUE(m_feedback.meldungen.isEmpty()) << m_feedback.meldungen.join(u'\n').toStdString();
        EXPECT_FALSE(pDlg->isVisible()) << "a run that went through closes the dialog";
        QStringList erwartet = f.erwartet;
        // A list put together from two number ranges is not in text order yet: pic1000.jpg belongs
        // before pic995.jpg.
        erwartet.sort();
        EXPECT_EQ(dateien(strZiel), erwartet);
        for (const QString& strName : dateien(strZiel))
            EXPECT_EQ(QImageReader(strZiel + u'/' + strName).format(), "jpeg") << qPrintable(strName);
    }
    // Had the whole path been lower-cased, the last case would have made this folder.
    EXPECT_FALSE(QFileInfo::exists(m_tmp.file(u"ziel/export"_s)));
    // The choices of the last run are kept; the number as it was typed.
    EXPECT_EQ(m_pIni->GetString(u"Bilderexport"_s, u"Zielverzeichnis"_s), m_tmp.file(u"ziel/Export/Neu"_s));
    EXPECT_EQ(m_pIni->GetInt(u"Bilderexport"_s, u"Ausgabeformat"_s, -1), 3);
    EXPECT_EQ(m_pIni->GetInt(u"Bilderexport"_s, u"Kleinbuchstaben"_s, -1), 1);
    // The width fills up with zeros but never cuts: 7 becomes 007 and 1000 stays 1000.
    // Lower-casing covers the prefix, and without it the ending keeps its capitals too.
    EXPECT_EQ(CDlgBilderexport::Dateiname(u"Pic"_s, 7, 3, u".jpg"_s, true), u"pic007.jpg"_s);
    EXPECT_EQ(CDlgBilderexport::Dateiname(u"Pic"_s, 1000, 3, u".JPG"_s, false), u"Pic1000.JPG"_s);
}

TEST_F(BilderexportTest, CopiesStayByteIdenticalAndReencodingDropsOrKeepsTheProperties)
{
    if (BxProgramm(u"exiv2"_s).isEmpty() || BxProgramm(u"cmp"_s).isEmpty())
        GTEST_SKIP() << "exiv2 or cmp is not installed";
    const QString strJpeg = kameraJpeg(u"quelle/kamera.jpg"_s, 3);
    QImage png(40, 30, QImage::Format_ARGB32);
    png.fill(QColor(10, 200, 30, 128));
    const QString strPng = m_tmp.file(u"quelle/grafik.png"_s);
    ASSERT_TRUE(png.save(strPng, "PNG"));
    // The PNG is listed first, so it becomes pic0 and the JPEG pic1, each with its own ending.
    zeigen(strPng);
    zeigen(strJpeg);
    const QString strMake = u"Exif.Image.Make"_s;
    // Makes sure that the tag is there at the start; otherwise the later cases without metadata
    // would prove nothing.
    ASSERT_TRUE(BxAusgabe(u"exiv2"_s, { u"-pa"_s, strJpeg }).contains(strMake));

    // "wie Originaldatei": each file as it is, under its own extension; the box is forced on.
    auto pDlg
        = exportieren(m_tmp.file(u"original"_s), CDlgBilderexport::WIE_ORIGINAL, [](CDlgBilderexport& d) {
              // The box is cleared on purpose. A plain copy cannot leave the properties out, so
              // the update has to tick it again and lock it.
              d.EigenschaftenBox()->setChecked(false);
              d.UpdateBeispiel();
              EXPECT_TRUE(d.EigenschaftenBox()->isChecked());
              EXPECT_FALSE(d.EigenschaftenBox()->isEnabled());
              EXPECT_EQ(d.Beispiel()->text(), u"pic0.*,  pic1.*,  pic2.*,  pic3.*    usw."_s);
          });
    EXPECT_EQ(dateien(m_tmp.file(u"original"_s)), QStringList({ u"pic0.png"_s, u"pic1.jpg"_s }));
    EXPECT_TRUE(BxGleich(strPng, m_tmp.file(u"original/pic0.png"_s)));
    EXPECT_TRUE(BxGleich(strJpeg, m_tmp.file(u"original/pic1.jpg"_s)));
    // The run has closed the dialog, but its controls still respond: leaving "wie Originaldatei"
    // must unlock the box.
    pDlg->FormatCombo()->setCurrentIndex(CDlgBilderexport::JPG);
    EXPECT_TRUE(pDlg->EigenschaftenBox()->isEnabled());

    m_liste.DeleteAll(true);
    zeigen(strJpeg);
    struct Fall
    {
        const char* name;
        bool bEigenschaften;
        int nQualitaet;
        bool bKopie;
        bool bMetadaten;
    };
    // A JPEG is copied byte for byte only if the properties are kept and the quality is 100.
    // Either one alone leads to a new encoding, which has the same size in pixels but other bytes.
    const Fall faelle[] = {
        { "properties kept at quality 100: a copy", true, 100, true, true },
        { "properties kept at quality 90: re-encoded with them", true, 90, false, true },
        { "without properties: re-encoded without any tag", false, 90, false, false },
        { "without properties at quality 100: re-encoded all the same", false, 100, false, false },
    };
    int n = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString strOrdner = m_tmp.file(u"neu%1"_s.arg(n++));
        exportieren(strOrdner, CDlgBilderexport::JPG, [&](CDlgBilderexport& d) {
            d.EigenschaftenBox()->setChecked(f.bEigenschaften);
            d.QualitaetKnopf()->SetQualitaet(f.nQualitaet);
        });
        const QString strZiel = strOrdner + u"/pic0.jpg"_s;
        ASSERT_TRUE(QFileInfo::exists(strZiel));
        EXPECT_EQ(BxGleich(strJpeg, strZiel), f.bKopie);
        EXPECT_EQ(QImage(strZiel).size(), QImage(strJpeg).size());
        // Kept metadata is recognised by the make that kameraJpeg() has set. Without the
        // properties not a single Exif, IPTC or XMP line may be left.
        const QString strTags = BxAusgabe(u"exiv2"_s, { u"-pa"_s, strZiel });
        if (f.bMetadaten)
            EXPECT_TRUE(strTags.contains(u"Fotowerk"_s)) << qPrintable(strTags);
        else
            EXPECT_TRUE(strTags.trimmed().isEmpty()) << qPrintable(strTags);
    }
}

TEST_F(BilderexportTest, EscMissingFilesAndSourcesAsTargets)
{
    if (BxProgramm(u"exiv2"_s).isEmpty())
        GTEST_SKIP() << "exiv2 is not installed";
    kameraBilder(10);
    const QString strFehlt = m_tmp.file(u"quelle/weg.jpg"_s);
    // The beginning of the one message that lists all pictures not exported: the mark the feedback
    // puts before a list, the heading and an empty line.
    const QString strListe = u"Liste:"_s + StringTable::load(Res::IDS_NICHT_EXPORTIERT) + u"\n\n"_s;
    struct Fall
    {
        const char* name;
        int nEscNach;
        int nFehltAn; ///< position of a picture whose file is missing, -1 none
        QStringList erwartet;
        bool bListe;
        bool bOffen;
    };
    // Esc at the third poll still lets the third picture finish, so three numbers are used. A
    // missing file uses up its number and its poll: with the second one missing, pic0 and pic2 are
    // there. The dialog stays open after Esc, but closes after a full run even when that run had
    // something to list.
    const Fall faelle[] = {
        { "Esc in the third of ten", 3, -1, namen(u"pic"_s, 0, 2, u".jpg"_s), false, true },
        { "Esc in the third, the second missing", 3, 1, { u"pic0.jpg"_s, u"pic2.jpg"_s }, true, true },
        { "a missing file is listed, the rest exported", 0, 4,
            namen(u"pic"_s, 0, 3, u".jpg"_s) + namen(u"pic"_s, 5, 10, u".jpg"_s), true, false },
    };
    int n = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        m_feedback.meldungen.clear();
        // Polls add up over the cases. Left as it was, the count would reach the limit at the
        // first poll of the next run.
        m_feedback.abbruchFragen = 0;
        m_feedback.nNach = f.nEscNach;
        if (f.nFehltAn >= 0)
            m_liste.InsertAt(f.nFehltAn, new CBild);
        if (f.nFehltAn >= 0)
            m_liste[f.nFehltAn]->SetText(strFehlt, CBild::TEXT_DATEINAME);
        const QString strOrdner = m_tmp.file(u"esc%1"_s.arg(n++));
        const auto pDlg = exportieren(strOrdner, CDlgBilderexport::WIE_ORIGINAL);
        QStringList erwartet = f.erwartet;
        erwartet.sort();
        EXPECT_EQ(dateien(strOrdner), erwartet);
        EXPECT_EQ(pDlg->isVisible(), f.bOffen);
        EXPECT_FALSE(pDlg->EscHinweis()->isVisible());
        if (f.bListe) {
            ASSERT_EQ(m_feedback.meldungen.size(), 1);
            EXPECT_EQ(m_feedback.meldungen[0], strListe + QDir::toNativeSeparators(strFehlt));
        } else {
            EXPECT_TRUE(m_feedback.meldungen.isEmpty()) << m_feedback.meldungen.join(u'\n').toStdString();
        }
        // The added record is taken out and deleted, so the next case starts again with the same
        // ten pictures.
        if (f.nFehltAn >= 0) {
            CBild* pFehlt = m_liste[f.nFehltAn];
            m_liste.RemoveAt(f.nFehltAn);
            delete pFehlt;
        }
    }

    // The sources lie in the target, in the order pic1.jpg, pic0.jpg: each target is the other
    // picture's source, and neither is written over.
    m_liste.DeleteAll(true);
    const QString strEins = kameraJpeg(u"selbst/pic1.jpg"_s, 1);
    const QString strNull = kameraJpeg(u"selbst/pic0.jpg"_s, 0);
    // The bytes are kept for comparison, as a picture written over by the other one would still be
    // a valid JPEG.
    const QByteArray eins = TempTree::read(strEins);
    const QByteArray null = TempTree::read(strNull);
    // The order makes the conflict: pic1.jpg is exported as number 0 and pic0.jpg as number 1, so
    // each target path is the file the other one is read from.
    zeigen(strEins);
    zeigen(strNull);
    m_feedback.meldungen.clear();
    m_feedback.nNach = 0;
    m_feedback.answer = CRueckmeldung::IDYES; // "Ja" to the old files: the pictures stay all the same
    const auto pDlg = exportieren(m_tmp.file(u"selbst"_s), CDlgBilderexport::JPG);
    EXPECT_EQ(TempTree::read(strEins), eins);
    EXPECT_EQ(TempTree::read(strNull), null);
    ASSERT_EQ(m_feedback.meldungen.size(), 2) << m_feedback.meldungen.join(u'\n').toStdString();
    EXPECT_EQ(m_feedback.meldungen[0], u"6:"_s + StringTable::format(Res::IDS_ALTE_DATEIEN, { 2 }));
    // Each refused picture gives two lines, the reason with the target and then the source. The
    // first picture read is pic1.jpg, so its reason names pic0.jpg.
    const QStringList zeilen { StringTable::format(
                                   Res::IDS_BX_ZIEL_IST_QUELLE, { QDir::toNativeSeparators(strNull) }),
        QDir::toNativeSeparators(strEins),
        StringTable::format(Res::IDS_BX_ZIEL_IST_QUELLE, { QDir::toNativeSeparators(strEins) }),
        QDir::toNativeSeparators(strNull) };
    EXPECT_EQ(m_feedback.meldungen[1], strListe + zeilen.join(u'\n'));
}

TEST_F(BilderexportTest, OldFilesAndProtectedTargets)
{
    if (BxProgramm(u"exiv2"_s).isEmpty())
        GTEST_SKIP() << "exiv2 is not installed";
    kameraBilder(2);
    const QString strDb = m_tmp.mkdir(u"sammlung/urlaub"_s);
    // The folder counts as a database's folder through the files written here.
    m_tmp.write(u"sammlung/urlaub/Korvinax.db"_s, "SQLite format 3");
    m_tmp.write(u"sammlung/urlaub/Korvinax.info"_s, "[Info]\r\n");
    const QString strEigen = m_tmp.mkdir(u"eigen"_s);
    const auto geschuetzt = [](const QString& strOrdner) {
        return u"1:"_s
            + StringTable::format(
                Res::IDS_TEXTDATEI_ZIEL_GESCHUETZT, { QDir::toNativeSeparators(strOrdner) });
    };
    const QString strFrage = u"6:"_s + StringTable::format(Res::IDS_ALTE_DATEIEN, { 2 });
    struct Fall
    {
        const char* name;
        QString ziel;
        int antwort;
        QStringList boxen;
        QStringList danach; ///< the files of `ziel` afterwards
        bool bOffen;
    };
    // The answer is "Ja" for the protected folders, so a question there would have been agreed to;
    // only the refusal may appear. In the own folder "Abbrechen" changes nothing, "Nein" adds the
    // new files to the old ones, and "Ja" removes the old ones first. The question counts two old
    // files, so the letter is included and goes as well.
    const Fall faelle[] = {
        { "a database's folder", strDb, CRueckmeldung::IDYES, { geschuetzt(strDb) },
            { u"Korvinax.db"_s, u"Korvinax.info"_s }, true },
        { "a new folder inside a database", strDb + u"/export"_s, CRueckmeldung::IDYES,
            { geschuetzt(strDb + u"/export"_s) }, {}, true },
        { "the home folder", QDir::homePath(), CRueckmeldung::IDYES, { geschuetzt(QDir::homePath()) }, {},
            true },
        { "own folder, Abbrechen", strEigen, CRueckmeldung::IDCANCEL, { strFrage },
            { u"brief.odt"_s, u"pic5.jpg"_s }, true },
        { "own folder, Nein", strEigen, CRueckmeldung::IDNO, { strFrage },
            { u"brief.odt"_s, u"pic0.jpg"_s, u"pic1.jpg"_s, u"pic5.jpg"_s }, false },
        { "own folder, Ja", strEigen, CRueckmeldung::IDYES, { strFrage }, { u"pic0.jpg"_s, u"pic1.jpg"_s },
            false },
    };
    const QByteArray dbVorher = TempTree::read(strDb + u"/Korvinax.db"_s);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Every case starts with the same two old files, whatever the answer in the case before
        // did to them.
        QDir(strEigen).removeRecursively();
        m_tmp.write(u"eigen/brief.odt"_s, "Brief");
        m_tmp.write(u"eigen/pic5.jpg"_s, "alt");
        m_feedback.meldungen.clear();
        m_feedback.answer = f.antwort;
        const auto pDlg = exportieren(f.ziel, CDlgBilderexport::WIE_ORIGINAL);
        EXPECT_EQ(m_feedback.meldungen, f.boxen);
        EXPECT_EQ(pDlg->isVisible(), f.bOffen);
        // What else lies in the home folder is not known here, so its contents are not compared.
        if (f.ziel != QDir::homePath()) {
            EXPECT_EQ(dateien(f.ziel), f.danach);
        }
        EXPECT_FALSE(QFileInfo::exists(QDir::homePath() + u"/pic0.jpg"_s) && f.ziel == QDir::homePath());
        EXPECT_EQ(TempTree::read(strDb + u"/Korvinax.db"_s), dbVorher);
        // The refusal comes before the folder is made, so none is left behind inside the database.
        EXPECT_FALSE(QFileInfo::exists(strDb + u"/export"_s));
    }
}

TEST_F(BilderexportTest, DialogStartAndScreenshot)
{
    // The files are never written, as this test only opens the dialog and does not export. The
    // third picture is marked, which makes "markierte" the choice at the start.
    for (int i = 0; i < 4; ++i)
        zeigen(m_tmp.file(u"bilder/b%1.jpg"_s.arg(i)), i == 2);
    m_pIni->WriteString(u"Bilderexport"_s, u"Prefix"_s, u"Ferien"_s);
    m_pIni->WriteInt(u"Bilderexport"_s, u"Stellenzahl"_s, 2);
    m_pIni->WriteInt(u"Bilderexport"_s, u"Ausgabeformat"_s, CDlgBilderexport::PNG);
    CDlgBilderexport dlg(&m_liste);
    dlg.OnInitDialog();
    EXPECT_TRUE(m_feedback.meldungen.isEmpty()) << "the fields are checked once all are filled";
    EXPECT_EQ(dlg.AlleButton()->text(), u"Alle angezeigten Bilder (Anzahl = 4)"_s);
    EXPECT_EQ(dlg.MarkiertButton()->text(), u"Alle markierten Bilder (Anzahl = 1)"_s);
    EXPECT_TRUE(dlg.MarkiertButton()->isChecked());
    EXPECT_EQ(dlg.FormatCombo()->count(), 6);
    // The row and the number stored with it are two different things: row 3 carries the value 4,
    // while the dialog's constants and the profile go by the row.
    EXPECT_EQ(dlg.FormatCombo()->itemData(3).toInt(), 4);
    EXPECT_EQ(dlg.FormatCombo()->itemText(3), u"JPEG - JFIF-kompatibel (*.jpg)"_s);
    EXPECT_EQ(dlg.FormatCombo()->currentIndex(), int(CDlgBilderexport::PNG));
    EXPECT_EQ(dlg.QualitaetKnopf()->GetQualitaet(), 99);
    EXPECT_EQ(dlg.Beispiel()->text(), u"ferien00.png,  ferien01.png,  ferien02.png,  ferien03.png    usw."_s);
    EXPECT_FALSE(dlg.ExportButton()->isEnabled()) << "no folder yet";
    // The dialog is not shown yet, so isVisible() would be false for every control; isVisibleTo()
    // tells whether the hint would appear with it.
    EXPECT_FALSE(dlg.EscHinweis()->isVisibleTo(&dlg));
    dlg.ZielEdit()->setText(m_tmp.file(u"Export"_s));
    EXPECT_TRUE(dlg.ExportButton()->isEnabled());
    // A folder name of blanks alone counts as empty.
    dlg.ZielEdit()->setText(u"  "_s);
    EXPECT_FALSE(dlg.ExportButton()->isEnabled());
    dlg.ZielEdit()->setText(m_tmp.file(u"Export"_s));
    dlg.show();
    EXPECT_TRUE(SaveScreenshot(dlg, u"Bilderexport"_s));

    // Without marked pictures the marked choice is off.
    m_liste[2]->m_nFlags &= ~CBild::FLAG_SELECTED;
    // The choice at the start is made in OnInitDialog, so a new dialog is needed to see the
    // changed marks.
    CDlgBilderexport ohne(&m_liste);
    ohne.OnInitDialog();
    EXPECT_TRUE(ohne.AlleButton()->isChecked());
    EXPECT_FALSE(ohne.MarkiertButton()->isEnabled());
}

} // namespace
