// The signature management over a "KeyWort.ini" beside the test's program INI, and the clipboard
// block of the additional data: its bytes, pasting it into another picture and refusing damaged
// blocks.

#include "search/DlgParamTextViewZusatz.h"
#include "search/DlgSignaturverwaltung.h"
#include "search/TextViewZusatzBlock.h"
#include "search/ZusatzEingaben.h"

#include "core/list/Bilddatenhelper.h"
#include "core/record/Bild.h"
#include "core/util/UtilDatum.h"
#include "tests/search/SuchDialogFixture.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Dialog tests that work on one file in m_tmp. A test puts the stored signature there before it
// constructs the dialog, calls InitDialog(), then reads or operates the controls through their
// numeric ids. No file exists until schreibeLetzte() has run, which the first test uses for its
// case without one.
class SignaturverwaltungTest : public suchtest::SuchDialogFixture
{
protected:
    QString keyWortIni() const { return m_tmp.file(u"KeyWort.ini"_s); }
    // toLatin1() limits the stored signature to Latin-1 characters; anything else would already be
    // lost here, before the dialog reads it.
    void schreibeLetzte(const QString& letzte)
    {
        m_tmp.write(u"KeyWort.ini"_s, "[SIGNATUR]\r\nSIGNATUR=" + letzte.toLatin1() + "\r\n");
    }
};

TEST_F(SignaturverwaltungTest, ProposesTheNextSignatureFromTheTrailingDigits)
{
    struct Fall
    {
        QString letzte;
        QString vorschlag;
    };
    // The trailing run of digits is counted up and keeps its width through leading zeros: 0099
    // gives 0100. A carry out of the top digit widens it, 9999 to 10000. Digits that do not stand
    // at the end don't count, so X7Y gets a 1 appended. The rows with 99999999999 and 4294967295
    // fail if the number is held in 32 bits.
    const Fall faelle[] = {
        { u"A-0099"_s, u"A-0100"_s },
        { u"A-9999"_s, u"A-10000"_s },
        { u"2004/17"_s, u"2004/18"_s },
        { u"X7Y"_s, u"X7Y1"_s },
        { u""_s, u"1"_s },
        { u"A-99999999999"_s, u"A-100000000000"_s },
        { u"9"_s, u"10"_s },
        { u"K-0000"_s, u"K-0001"_s },
        { u"A-4294967295"_s, u"A-4294967296"_s },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(qPrintable(fall.letzte));
        EXPECT_EQ(CDlgSignaturverwaltung::NaechsteSignatur(fall.letzte), fall.vorschlag);
    }

    // The dialog shows the stored last signature and the proposal; without a file "1".
    CDlgSignaturverwaltung ohneDatei;
    // Must run before the first schreibeLetzte() of this test, as the expectations below are for a
    // missing file.
    ohneDatei.InitDialog();
    EXPECT_EQ(ctl<QLineEdit>(ohneDatei, 2692)->text(), QString());
    EXPECT_EQ(ctl<QLineEdit>(ohneDatei, 2693)->text(), u"1"_s);

    schreibeLetzte(u"A-0099"_s);
    CDlgSignaturverwaltung dlg;
    dlg.InitDialog();
    EXPECT_EQ(dlg.m_csLetzte, u"A-0099"_s);
    // The last signature is for display only; the proposal in 2693 is the field the other tests
    // type into.
    EXPECT_TRUE(ctl<QLineEdit>(dlg, 2692)->isReadOnly());
    EXPECT_EQ(ctl<QLineEdit>(dlg, 2692)->text(), u"A-0099"_s);
    EXPECT_EQ(ctl<QLineEdit>(dlg, 2693)->text(), u"A-0100"_s);
    dlg.show();
    SaveScreenshot(dlg, u"signaturverwaltung"_s);
}

TEST_F(SignaturverwaltungTest, OkRecordsTheSignatureCancelAndEmptyDoNot)
{
    struct Fall
    {
        const char* name;
        int knopf; // 1 OK, 2 Abbrechen
        // Null and empty differ here: a null entry leaves the field alone, while an empty one is
        // really typed in.
        QString eingabe; // null: the proposal as it is
        int ergebnis;
        QString gespeichert;
    };
    const Fall faelle[] = {
        { "OK with the proposal", 1, QString(), QDialog::Accepted, u"A-0100"_s },
        { "OK with an edited signature", 1, u"B-7"_s, QDialog::Accepted, u"B-7"_s },
        { "Abbrechen", 2, u"B-7"_s, QDialog::Rejected, u"A-0099"_s },
        { "OK with an empty field", 1, u""_s, QDialog::Accepted, u"A-0099"_s },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Put back for each case, because the OK cases before it have replaced the stored
        // signature.
        schreibeLetzte(u"A-0099"_s);
        CDlgSignaturverwaltung dlg;
        dlg.InitDialog();
        dlg.show();
        // Tests isNull() and not isEmpty(), otherwise the case with the empty field would silently
        // run with the proposal A-0100.
        if (!fall.eingabe.isNull())
            ctl<QLineEdit>(dlg, 2693)->setText(fall.eingabe);
        QTest::mouseClick(ctl<QPushButton>(dlg, fall.knopf), Qt::LeftButton);
        EXPECT_EQ(dlg.result(), fall.ergebnis);
        // Asks the helper for the stored value instead of the dialog, so a dialog that only
        // updates its own members doesn't pass.
        EXPECT_EQ(CBilddatenhelper::GetLastSignatur(), fall.gespeichert);
        if (fall.ergebnis == QDialog::Accepted) {
            // For the emptied field m_csNeu is empty too, although the dialog was accepted and
            // A-0099 stays stored. A caller can't conclude from Accepted alone that a new
            // signature exists.
            EXPECT_EQ(dlg.m_csNeu, fall.eingabe.isNull() ? u"A-0100"_s : fall.eingabe);
        }
    }
    EXPECT_TRUE(boxen().isEmpty());
}

TEST_F(SignaturverwaltungTest, AFailedWriteIsReportedAndTheDialogStays)
{
    schreibeLetzte(u"A-0099"_s);
    // Has to follow schreibeLetzte(), which needs to write the same file. Reading stays allowed,
    // so the dialog still finds A-0099 and only the saving fails.
    ASSERT_TRUE(QFile::setPermissions(keyWortIni(), QFileDevice::ReadOwner));
    const QByteArray vorher = TempTree::read(keyWortIni());
    CDlgSignaturverwaltung dlg;
    dlg.InitDialog();
    dlg.show();
    QTest::mouseClick(ctl<QPushButton>(dlg, 1), Qt::LeftButton);
    // Meaningful only because of the show() above; a dialog never shown would be invisible whether
    // or not OK closed it.
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(ctl<QLineEdit>(dlg, 2693)->text(), u"A-0100"_s);
    ASSERT_EQ(boxen().size(), 1);
    EXPECT_TRUE(boxen()[0].startsWith(keyWortIni() + u" - Datei-Schreibfehler\n"_s))
        << qPrintable(boxen()[0]);
    // Compares the raw bytes, so a write that fails halfway and truncates or alters the file is
    // noticed as well.
    EXPECT_EQ(TempTree::read(keyWortIni()), vorher);
    // Makes the file writable again; on Windows a read-only file could not be deleted either.
    ASSERT_TRUE(QFile::setPermissions(keyWortIni(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

// The editor's parameters: read with their defaults, written on OK only.
TEST_F(SignaturverwaltungTest, TheEditorsParametersAreReadAndWrittenOnOk)
{
    struct Fall
    {
        const char* name;
        QString farbe; // stored values; null: missing
        QString abfrage;
        bool farbeVorher;
        bool abfrageVorher;
        int knopf; // 1 OK, 2 Abbrechen
        QString farbeNachher;
        QString abfrageNachher;
    };
    // Every row flips the colour box and leaves the other alone. In the first row both keys are
    // missing and both boxes start on: the click turns the colour off, and OK stores 0 for it and
    // also 1 for the untouched box. In the last row the flip is discarded and the stored 1 stays.
    const Fall faelle[] = {
        { "missing: both on, OK writes both", QString(), QString(), true, true, 1, u"0"_s, u"1"_s },
        { "stored 0", u"0"_s, u"0"_s, false, false, 1, u"1"_s, u"0"_s },
        { "Abbrechen writes nothing", u"1"_s, u"0"_s, true, false, 2, u"1"_s, u"0"_s },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        for (const auto& [key, wert] :
            { std::pair { u"BKCOLOR"_s, fall.farbe }, std::pair { u"SAVEDLG"_s, fall.abfrage } }) {
            // The cases share one INI, so a missing key has to be deleted explicitly; the values
            // written by the OK of an earlier case would otherwise still be there.
            if (wert.isNull())
                m_pIni->DeleteKey(u"TVZ"_s, key);
            else
                m_pIni->WriteString(u"TVZ"_s, key, wert);
        }
        CDlgParamTextViewZusatz dlg;
        dlg.InitDialog();
        dlg.show();
        auto* farbe = ctl<QCheckBox>(dlg, 2739);
        auto* abfrage = ctl<QCheckBox>(dlg, 2740);
        ASSERT_TRUE(farbe && abfrage);
        EXPECT_EQ(farbe->text(), u"Grüne Hintergrundfarbe"_s);
        // The label ends in a space, which is part of the compared text.
        EXPECT_EQ(abfrage->text(), u"Speicherabfrage vor Datenänderung "_s);
        EXPECT_EQ(farbe->isChecked(), fall.farbeVorher);
        EXPECT_EQ(abfrage->isChecked(), fall.abfrageVorher);
        if (fall.farbe.isNull())
            SaveScreenshot(dlg, u"bilddaten-parameter"_s);
        // The user flips the first box.
        QTest::mouseClick(farbe, Qt::LeftButton);
        QTest::mouseClick(ctl<QPushButton>(dlg, fall.knopf), Qt::LeftButton);
        // The default "fehlt" is no value the dialog stores, so a key that was never written can't
        // pass for a 0 or a 1.
        EXPECT_EQ(m_pIni->GetString(u"TVZ"_s, u"BKCOLOR"_s, u"fehlt"_s), fall.farbeNachher);
        EXPECT_EQ(m_pIni->GetString(u"TVZ"_s, u"SAVEDLG"_s, u"fehlt"_s), fall.abfrageNachher);
        if (fall.knopf == 1) {
            EXPECT_EQ(dlg.m_bFarbe, fall.farbeNachher == u"1"_s);
            EXPECT_EQ(dlg.m_bSpeicherabfrage, fall.abfrageNachher == u"1"_s);
        }
    }
}

class ZusatzblockTest : public suchtest::SuchDialogFixture
{
protected:
    // Builds a fresh picture on each call, so a test may change one and compare it with another.
    // Texts 9 to 12 are the ones the block carries, as Texte[0] to Texte[3]. golden() spells out
    // the same values; change both together.
    static std::unique_ptr<CBild> quelle()
    {
        auto bild = std::make_unique<CBild>();
        bild->SetDatum(COleDateTime(38353.5));
        bild->SetErfDatum(COleDateTime::Null());
        bild->m_nMedium = 3;
        bild->m_nBildtyp = 1;
        bild->m_nAufnahme = 2;
        bild->m_nBewertung = 3;
        bild->m_nFotograf = 4;
        bild->m_nRechte = 5;
        bild->m_Thesaurus = { 17, 4 };
        bild->SetText(u"A-0100"_s, 9);
        bild->SetText(u"B7"_s, 10);
        bild->SetText(u"anna"_s, 11);
        bild->SetText(u"ok"_s, 12);
        return bild;
    }
    // Little-endian layout by offset: picture date 0 with its status at 8, record date 12 with its
    // status at 20, six code bytes from 24, the id count at 30, ten 16-bit id slots from 34, with
    // unused ones zero. From 54 follow four NUL-terminated texts and one closing zero byte. The
    // damage tests index into these offsets.
    static QByteArray golden()
    {
        return QByteArray::fromHex("0000000030bae240"
                                   "00000000" // Datum 38353.5, valid
                                   "0000000000000000"
                                   "02000000" // ErfDatum null
                                   "030102030405" // medium and the five codes
                                   "02000000"
                                   "11000400"
                                   "00000000000000000000000000000000"
                                   "412d3031303000"
                                   "423700"
                                   "616e6e6100"
                                   "6f6b00"
                                   "00");
    }
};

TEST_F(ZusatzblockTest, TheBlockOfOnePictureHasItsFixedBytes)
{
    const QByteArray block = TextViewZusatzBlock::VonBild(*quelle()).Packen();
    // 54 fixed bytes, then 7 + 3 + 5 + 3 for the texts with their NULs, and 1 closing byte.
    EXPECT_EQ(block.size(), 73);
    // Compared as hex so that a failure prints readable bytes.
    EXPECT_EQ(block.toHex(), golden().toHex());
    EXPECT_EQ(QByteArray(TextViewZusatzBlock::MIME_TYP), "application/x-korvinax-textview-zusatz");

    // A text outside Windows-1252 comes back whole.
    TextViewZusatzBlock b = TextViewZusatzBlock::VonBild(*quelle());
    b.Texte[3] = u"Ärger € 漢字"_s;
    const auto gelesen = TextViewZusatzBlock::Lesen(b.Packen());
    ASSERT_TRUE(gelesen.has_value());
    EXPECT_EQ(gelesen->Texte[3], u"Ärger € 漢字"_s);
    EXPECT_EQ(gelesen->Thesaurus, (QList<quint16> { 17, 4 }));
}

TEST_F(ZusatzblockTest, PastingCopiesEverythingButThePictureDate)
{
    // Starts from the literal bytes and not from Packen(), so a mistake made alike in writing and
    // reading can't cancel itself out.
    const auto gelesen = TextViewZusatzBlock::Lesen(golden());
    ASSERT_TRUE(gelesen.has_value());
    CBild ziel;
    const COleDateTime datum(40000.25);
    ziel.SetDatum(datum);
    ziel.SetErfDatum(COleDateTime(41000.0));
    // Longer than the two ids in the block: the list must be replaced, and neither appended to nor
    // left with a remainder.
    ziel.m_Thesaurus = { 1, 2, 3 };
    ziel.SetText(u"alt"_s, 9);
    ziel.SetText(u"Beschreibung"_s, 0);
    gelesen->InBild(ziel);

    // The block holds 38353.5, but the target keeps its own 40000.25. The record date behaves
    // differently: its valid 41000.0 is overwritten by the null date of the block.
    EXPECT_EQ(ziel.m_Datum.m_dt, datum.m_dt);
    EXPECT_TRUE(ziel.m_Datum.isValid());
    EXPECT_TRUE(ziel.m_ErfDatum.isNull());
    EXPECT_EQ((std::array<quint8, 6> { ziel.m_nMedium, ziel.m_nBildtyp, ziel.m_nAufnahme, ziel.m_nBewertung,
                  ziel.m_nFotograf, ziel.m_nRechte }),
        (std::array<quint8, 6> { 3, 1, 2, 3, 4, 5 }));
    EXPECT_EQ(ziel.m_Thesaurus, (QList<quint16> { 17, 4 }));
    EXPECT_EQ(ziel.GetText(9), u"A-0100"_s);
    EXPECT_EQ(ziel.GetText(10), u"B7"_s);
    EXPECT_EQ(ziel.GetText(11), u"anna"_s);
    EXPECT_EQ(ziel.GetText(12), u"ok"_s);
    // Text 0 isn't in the block and has to survive the paste.
    EXPECT_EQ(ziel.GetText(0), u"Beschreibung"_s);
}

TEST_F(ZusatzblockTest, TheClipboardCarriesTheBlockAndRefusesOthers)
{
    // The clipboard outlives a single test, so it first gets content that is certainly no block.
    QGuiApplication::clipboard()->setText(u"nur Text"_s);
    EXPECT_FALSE(TextViewZusatzBlock::ZwischenablageHatBlock());
    EXPECT_FALSE(TextViewZusatzBlock::AusZwischenablage().has_value());

    ASSERT_TRUE(TextViewZusatzBlock::VonBild(*quelle()).InZwischenablage());
    EXPECT_TRUE(TextViewZusatzBlock::ZwischenablageHatBlock());
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(u"application/x-korvinax-textview-zusatz"_s),
        golden());
    const auto gelesen = TextViewZusatzBlock::AusZwischenablage();
    ASSERT_TRUE(gelesen.has_value());
    EXPECT_EQ(gelesen->Texte[0], u"A-0100"_s);

    // A damaged block under the format is there, but nothing comes of it.
    auto* daten = new QMimeData;
    // 40 bytes end inside the id slots, below the minimum of 59.
    daten->setData(u"application/x-korvinax-textview-zusatz"_s, golden().left(40));
    QGuiApplication::clipboard()->setMimeData(daten);
    // ZwischenablageHatBlock() answers for the format only, not for the content. Callers still
    // have to check the result of AusZwischenablage().
    EXPECT_TRUE(TextViewZusatzBlock::ZwischenablageHatBlock());
    EXPECT_FALSE(TextViewZusatzBlock::AusZwischenablage().has_value());
    QGuiApplication::clipboard()->clear();
}

TEST_F(ZusatzblockTest, ADamagedBlockIsRefusedWhole)
{
    struct Fall
    {
        const char* name;
        QByteArray block;
    };
    const QByteArray gut = golden();
    QByteArray elfIds = gut;
    // Low byte of the id count; 11 is one more than the ten slots hold.
    elfIds[30] = 11;
    // 60 bytes, so it passes the minimum size and can be refused only for the missing NUL.
    QByteArray ohneNul = gut.left(54) + "A-0100";
    QByteArray textOhneEnde = gut;
    textOhneEnde.chop(2); // "ok" without its NUL and the closing byte
    QByteArray riesigeAnzahl = gut;
    // High byte of the count, which becomes 0x80000002. Read as a signed number it is negative and
    // would slip through a check for "at most 10" alone.
    riesigeAnzahl[33] = char(0x80);
    QByteArray falscherStatus = gut;
    // Low byte of the record date's status; the valid blocks here use 0 for a valid date and 2 for
    // null.
    falscherStatus[20] = 3;
    QByteArray keineZahl = gut;
    for (int i = 0; i < 8; ++i)
        keineZahl[i] = char(0xFF); // NaN
    const Fall faelle[] = {
        { "empty", QByteArray() },
        { "shorter than 59 bytes", gut.left(58) },
        { "11 ids", elfIds },
        { "an id count with its top bit set", riesigeAnzahl },
        { "first text without NUL", ohneNul },
        { "last text without NUL", textOhneEnde },
        { "date status 3", falscherStatus },
        { "day count not a number", keineZahl },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_FALSE(TextViewZusatzBlock::Lesen(fall.block).has_value());
    }
    // The smallest block: four empty texts.
    QByteArray klein = gut.left(54) + QByteArray(5, '\0');
    ASSERT_EQ(klein.size(), TextViewZusatzBlock::MIN_GROESSE);
    const auto gelesen = TextViewZusatzBlock::Lesen(klein);
    ASSERT_TRUE(gelesen.has_value());
    EXPECT_TRUE(gelesen->Texte[0].isEmpty());
    EXPECT_TRUE(gelesen->Texte[3].isEmpty());
}

// The editor's fields against the picture: what counts as a change, and what a typo or an
// empty combo box must never cost the picture.
TEST_F(ZusatzblockTest, FieldsChangeThePictureOnlyWhereTheUserChangedThem)
{
    struct Fall
    {
        const char* name;
        // Plays the user: it changes the fields after they were filled from the picture and before
        // they are compared.
        std::function<void(ZusatzEingaben&)> eingeben;
        bool geaendert;
        bool datumFalsch;
        std::function<void(const CBild&)> pruefen; // the picture after writing
    };
    const Fall faelle[] = {
        { "shown as is", [](ZusatzEingaben&) {}, false, false, {} },
        { "order number", [](ZusatzEingaben& e) { e.Texte[1] = u"B8"_s; }, true, false,
            [](const CBild& b) { EXPECT_EQ(b.GetText(10), u"B8"_s); } },
        { "case of a text counts", [](ZusatzEingaben& e) { e.Texte[2] = u"Anna"_s; }, true, false,
            [](const CBild& b) { EXPECT_EQ(b.GetText(11), u"Anna"_s); } },
        { "a mistyped picture date keeps the stored one",
            [](ZusatzEingaben& e) { e.Datum = u"31.02.2003"_s; }, false, true,
            [](const CBild& b) {
                // 31 February doesn't exist. The entry is reported through bDatumFalsch but is no
                // change, and the picture keeps its date. Clearing the field, in the next case, is
                // a deliberate change to null.
                EXPECT_TRUE(b.m_Datum.isValid());
                EXPECT_EQ(b.m_Datum.m_dt, 38353.5);
            } },
        { "an emptied picture date is none", [](ZusatzEingaben& e) { e.Datum.clear(); }, true, false,
            [](const CBild& b) { EXPECT_TRUE(b.m_Datum.isNull()); } },
        { "a record date typed", [](ZusatzEingaben& e) { e.ErfDatum = u"05.03.2004 14:30"_s; }, true, false,
            [](const CBild& b) {
                // Compared as text to the minute, which avoids comparing the fractions of a day.
                EXPECT_EQ(CUtilDatum::FormatDateTime(b.m_ErfDatum, true), u"05.03.2004 14:30"_s);
            } },
        { "a photographer code in no entry", [](ZusatzEingaben& e) { e.Codes[3] = -1; }, false, false,
            [](const CBild& b) { EXPECT_EQ(b.m_nFotograf, 4); } },
        { "a rating chosen", [](ZusatzEingaben& e) { e.Codes[2] = 7; }, true, false,
            [](const CBild& b) { EXPECT_EQ(b.m_nBewertung, 7); } },
        { "medium Großdia added", [](ZusatzEingaben& e) { e.Medium |= 4; }, true, false,
            [](const CBild& b) { EXPECT_EQ(b.m_nMedium, 7); } },
        { "twelve terms keep the first ten",
            [](ZusatzEingaben& e) {
                // Ids 101 to 112 are entered; the first ten end at 110, and 111 and 112 are
                // dropped.
                e.Thesaurus.clear();
                for (quint16 id = 101; id <= 112; ++id)
                    e.Thesaurus.append(id);
            },
            true, false,
            [](const CBild& b) {
                EXPECT_EQ(b.m_Thesaurus.size(), 10);
                EXPECT_EQ(b.m_Thesaurus.last(), 110);
            } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const std::unique_ptr<CBild> bild = quelle();
        ZusatzEingaben e = ZusatzEingaben::VonBild(*bild);
        EXPECT_EQ(e.Datum, u"01.01.2005 12:00"_s);
        // A null date shows as an empty field, so leaving it empty must not count as a change.
        EXPECT_EQ(e.ErfDatum, QString());
        fall.eingeben(e);
        // Detecting changes nothing.
        const std::unique_ptr<CBild> vorher = quelle();
        // With false the call only compares; with true, further down, it also writes into the
        // picture.
        ZusatzEingaben::Ergebnis r = e.Vergleichen(*bild, false);
        EXPECT_EQ(r.bGeaendert, fall.geaendert);
        EXPECT_EQ(r.bDatumFalsch, fall.datumFalsch);
        // Packing both pictures compares all the fields of the block at once, including the
        // picture date.
        EXPECT_EQ(
            TextViewZusatzBlock::VonBild(*bild).Packen(), TextViewZusatzBlock::VonBild(*vorher).Packen());
        // Writing takes the change; a second pass finds nothing left.
        r = e.Vergleichen(*bild, true);
        EXPECT_EQ(r.bGeaendert, fall.geaendert);
        // The unchanged case has no check, and calling an empty std::function would throw.
        if (fall.pruefen)
            fall.pruefen(*bild);
        // The fields still hold the raw input, such as twelve terms or the mistyped date. The
        // comparison must therefore apply the same limits as the writing, or the picture would
        // count as changed forever.
        EXPECT_FALSE(e.Vergleichen(*bild, false).bGeaendert);
    }
}

} // namespace
