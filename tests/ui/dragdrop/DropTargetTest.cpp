/*
 * Sends made-up drag events to a widget and checks what CMyDropTarget accepts, which action it
 * reports and what its DropData signal carries. The decision itself is first tested on its own, as
 * a static function over a table of formats, keys and offered actions. The fixture then registers
 * a target on a bare widget and puts a recording feedback into the services, so that the message
 * of a refused drop can be read back. Most of its tests build their data with bilderBlock and mime
 * and pass it through ziehen, which plays enter, move and drop in that order. The last test leaves
 * the registration out and calls the target from a widget's own handlers.
 */
#include "ui/dragdrop/MyDropTarget.h"

#include "core/exchange/ExportBild.h"
#include "core/record/Bild.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/TempTree.h"
#include "ui/dragdrop/MyDataSource.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtCore/QtEndian>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace {

const QString MIME_BILDER = QString::fromLatin1(CMyDataSource::MIME_EXPORTBILDER);
constexpr Qt::DropActions KOPIE = Qt::CopyAction;
constexpr Qt::DropActions ALLE = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// A picture block of `n` pictures with texts, as another program window sends it.
QByteArray bilderBlock(int n)
{
    // Owns the pictures until the block is made, because zeiger holds only plain pointers. Growing
    // this vector moves the unique_ptrs but not the pictures, so pointers taken in earlier rounds
    // stay valid.
    std::vector<std::unique_ptr<CBild>> bilder;
    QList<const CBild*> zeiger;
    // With n = 0 nothing is added and the block is made from an empty list; the refusal test uses
    // that as a well-formed block without pictures.
    for (int i = 0; i < n; ++i) {
        auto& b = bilder.emplace_back(std::make_unique<CBild>());
        b->SetText(QStringLiteral("/bilder/%1.jpg").arg(i), CBild::TEXT_DATEINAME);
        b->SetText(QStringLiteral("Beschreibung %1").arg(i), CBild::TEXT_BESCHREIBUNG);
        zeiger.append(b.get());
    }
    QByteArray block;
    CUtilExport::MakeExportBilderBlock(zeiger, block);
    return block;
}

// A missing block leaves its format out altogether, while a block of damaged bytes still announces
// the format. The two must stay apart: the target accepts the enter for a damaged block but not
// for data without a known format.
std::unique_ptr<QMimeData> mime(const std::optional<QByteArray>& block, const QList<QUrl>& urls)
{
    auto daten = std::make_unique<QMimeData>();
    if (block)
        daten->setData(MIME_BILDER, *block);
    if (!urls.isEmpty())
        daten->setUrls(urls);
    return daten;
}

class DropTarget : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        // The services get a plain pointer to a member of this fixture, so the recorder lives as
        // long as the test body that reads it.
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_feedback; });
        m_ziel.Registrieren(&m_widget);
    }

    // Starts out as refused. When ziehen stops after a refused enter, the drop fields keep these
    // values, so a test may check bDropAngenommen without asking first how far the drag came.
    struct Ergebnis
    {
        bool bEnterAngenommen = false;
        Qt::DropAction enterAktion = Qt::IgnoreAction;
        bool bDropAngenommen = false;
        Qt::DropAction dropAktion = Qt::IgnoreAction;
    };

    // A whole drag over the widget: enter, move, drop, as the platform sends them.
    Ergebnis ziehen(const QMimeData& daten, Qt::DropActions angeboten = KOPIE,
        Qt::KeyboardModifiers tasten = Qt::NoModifier)
    {
        Ergebnis e;
        const QPointF punkt(10, 10);
        QDragEnterEvent enter(punkt.toPoint(), angeboten, &daten, Qt::LeftButton, tasten);
        QApplication::sendEvent(&m_widget, &enter);
        e.bEnterAngenommen = enter.isAccepted();
        e.enterAktion = enter.dropAction();
        // A widget that refused the enter gets no move and no drop in a real drag either, so
        // sending them here would test a course that does not occur.
        if (!e.bEnterAngenommen)
            return e;
        QDragMoveEvent move(punkt.toPoint(), angeboten, &daten, Qt::LeftButton, tasten);
        QApplication::sendEvent(&m_widget, &move);
        QDropEvent drop(punkt, angeboten, &daten, Qt::LeftButton, tasten);
        QApplication::sendEvent(&m_widget, &drop);
        e.bDropAngenommen = drop.isAccepted();
        e.dropAktion = drop.dropAction();
        // The message of a refused drop comes after the drop has returned.
        QCoreApplication::processEvents();
        return e;
    }

    RecordingFeedback m_feedback;
    QWidget m_widget;
    CMyDropTarget m_ziel;
};

} // namespace

// The order of precedence is busy, then the block, then files. The result is either one of the
// offered actions or IgnoreAction, which refuses the drag.
TEST(DropEntscheidung, FormatsBusyKeysAndOfferedActionsGiveTheAction)
{
    constexpr Qt::DropActions KOPIE_MOVE = Qt::CopyAction | Qt::MoveAction;
    constexpr Qt::KeyboardModifiers KEINE = Qt::NoModifier;
    constexpr Qt::KeyboardModifiers CTRL = Qt::ControlModifier;
    constexpr Qt::KeyboardModifiers ALT = Qt::AltModifier;
    struct Fall
    {
        bool bBilder, bDateien, bBusy;
        Qt::KeyboardModifiers tasten;
        Qt::DropActions angeboten;
        Qt::DropAction soll;
    };
    // Two rows show that a move needs both the key and the offer: Ctrl with only a copy offered
    // still copies, and a source offering only a move is refused when no key is held, since
    // without Ctrl the wish is a copy and that was not offered.
    const Fall faelle[] = {
        // the program's block: a copy; Ctrl moves only when the source offers a move
        { true, false, false, KEINE, KOPIE, Qt::CopyAction },
        { true, false, false, CTRL, KOPIE, Qt::CopyAction },
        { true, false, false, CTRL, KOPIE_MOVE, Qt::MoveAction },
        { true, false, false, ALT, KOPIE_MOVE, Qt::CopyAction },
        { true, false, false, CTRL | ALT, KOPIE_MOVE, Qt::MoveAction },
        { true, true, false, KEINE, KOPIE_MOVE, Qt::CopyAction },
        { true, false, false, KEINE, Qt::MoveAction, Qt::IgnoreAction },
        // files: a copy whatever the keys
        { false, true, false, KEINE, ALLE, Qt::CopyAction },
        { false, true, false, CTRL, ALLE, Qt::CopyAction },
        { false, true, false, ALT, ALLE, Qt::CopyAction },
        { false, true, false, KEINE, Qt::LinkAction, Qt::IgnoreAction },
        // nothing known, or busy
        { false, false, false, KEINE, ALLE, Qt::IgnoreAction },
        { true, true, true, KEINE, ALLE, Qt::IgnoreAction },
        { true, false, true, CTRL, KOPIE_MOVE, Qt::IgnoreAction },
        { false, true, true, KEINE, KOPIE, Qt::IgnoreAction },
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(CMyDropTarget::Entscheiden(f.bBilder, f.bDateien, f.bBusy, f.tasten, f.angeboten), f.soll)
            << "block " << f.bBilder << " files " << f.bDateien << " busy " << f.bBusy << " keys "
            << int(f.tasten) << " offered " << int(f.angeboten);
    }
}

TEST_F(DropTarget, PictureBlockIsHandedOnAsKindOneWithItsBytes)
{
    // The signal's arguments are read by position below: 0 is the kind, 1 the block's bytes, 2 the
    // list of paths. The kind tells which of the other two is filled.
    QSignalSpy spy(&m_ziel, &CMyDropTarget::DropData);
    const QByteArray block = bilderBlock(3);
    // A block and a file list: the block wins.
    const auto daten = mime(block, { QUrl::fromLocalFile(u"/"_qs) });
    const Ergebnis e = ziehen(*daten);
    EXPECT_TRUE(e.bEnterAngenommen);
    EXPECT_EQ(e.enterAktion, Qt::CopyAction);
    EXPECT_TRUE(e.bDropAngenommen);
    EXPECT_EQ(e.dropAktion, Qt::CopyAction);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toInt(), CMyDropTarget::DROP_BILDER);
    EXPECT_EQ(spy[0][1].toByteArray(), block);
    EXPECT_TRUE(spy[0][2].toStringList().isEmpty());
    EXPECT_TRUE(m_feedback.meldungen.isEmpty());
}

TEST_F(DropTarget, LocalFilesThatExistAreHandedOnAsKindZero)
{
    TempTree tree;
    const QString a = tree.write(u"a.jpg"_qs, "a");
    const QString ordner = tree.mkdir(u"ordner"_qs);
    const QString fehlt = tree.file(u"fehlt.jpg"_qs);
    QSignalSpy spy(&m_ziel, &CMyDropTarget::DropData);

    // Of the five URLs the https and sftp ones are not local and fehlt.jpg was never written, so
    // a.jpg and the folder remain, in the order they were dragged. One unusable entry does not
    // spoil the rest of the drop.
    const auto daten = mime(std::nullopt,
        { QUrl(u"https://example.org/b.jpg"_qs), QUrl::fromLocalFile(a), QUrl::fromLocalFile(fehlt),
            QUrl(u"sftp://host/c.jpg"_qs), QUrl::fromLocalFile(ordner) });
    const Ergebnis e = ziehen(*daten, ALLE, Qt::ControlModifier);
    EXPECT_TRUE(e.bDropAngenommen);
    EXPECT_EQ(e.dropAktion, Qt::CopyAction); // never a move a file manager would carry out
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toInt(), CMyDropTarget::DROP_DATEIEN);
    EXPECT_TRUE(spy[0][1].toByteArray().isEmpty());
    EXPECT_EQ(spy[0][2].toStringList(), QStringList({ a, ordner }));
}

TEST_F(DropTarget, RefusedDropsHandNothingOn)
{
    TempTree tree;
    const QByteArray gut = bilderBlock(2);
    // Makes a damaged copy of the two-picture block by overwriting two bytes, low byte first.
    // Offset 0 holds the count and offset 2 the first record's length: writing 3 at offset 0
    // promises a record that is not there. Writing through data() detaches the copy, so gut stays
    // whole for the next case.
    const auto mitWert = [&](qsizetype offset, quint16 wert) {
        QByteArray b = gut;
        qToLittleEndian<quint16>(wert, b.data() + offset);
        return b;
    };
    // Keeps the two count bytes and the first record's header and fills the rest with 'x'. Count
    // and length still fit, so only the missing end of the strings can give the damage away.
    QByteArray ohneNul = bilderBlock(1);
    for (qsizetype i = 2 + ExportBild::KOPF_GROESSE; i < ohneNul.size(); ++i)
        ohneNul[i] = 'x';
    // Nothing is wrong with this block, it merely holds no pictures. It is therefore refused
    // without the damaged-data message.
    const QByteArray leer = bilderBlock(0);
    const QString beschaedigt = StringTable::load(Res::IDS_BILDDATEN_BESCHAEDIGT);
    // An empty text would make the comparison with the shown message below prove nothing.
    ASSERT_FALSE(beschaedigt.isEmpty());

    struct Fall
    {
        const char* was;
        std::unique_ptr<QMimeData> daten;
        bool bEnter; // accepted while dragged over (the check is the drop's)
        bool bMeldung; // the damaged-data message
    };
    Fall faelle[] = {
        { "count higher than the records", mime(mitWert(0, 3), {}), true, true },
        { "record length past the end", mime(mitWert(2, quint16(gut.size() + 40)), {}), true, true },
        { "strings without NUL", mime(ohneNul, {}), true, true },
        { "one byte", mime(QByteArray(1, '\x01'), {}), true, true },
        // a damaged block does not fall back to the file list that came with it
        { "damaged block with files",
            mime(QByteArray(1, '\x01'), { QUrl::fromLocalFile(tree.write(u"x.jpg"_qs, "x")) }), true, true },
        { "block of no pictures", mime(leer, {}), true, false },
        { "only remote files", mime(std::nullopt, { QUrl(u"https://example.org/a.jpg"_qs) }), true, false },
        { "only missing files", mime(std::nullopt, { QUrl::fromLocalFile(tree.file(u"weg.jpg"_qs)) }), true,
            false },
        { "text only", nullptr, false, false },
    };
    // Index 8 is the "text only" row, filled here because its text has to be set after the object
    // exists. A row added above it shifts the index, and ziehen would then dereference the null
    // pointer left in the table.
    faelle[8].daten = std::make_unique<QMimeData>();
    faelle[8].daten->setText(u"Bild"_qs);

    for (Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        // A new spy for each case, so its count starts at zero.
        QSignalSpy spy(&m_ziel, &CMyDropTarget::DropData);
        m_feedback.meldungen.clear();
        const Ergebnis e = ziehen(*fall.daten);
        EXPECT_EQ(e.bEnterAngenommen, fall.bEnter);
        // For the text-only case this is the default from Ergebnis, because the enter was refused
        // and no drop was sent.
        EXPECT_FALSE(e.bDropAngenommen);
        EXPECT_EQ(spy.count(), 0);
        if (fall.bMeldung) {
            ASSERT_EQ(m_feedback.shown.size(), 1);
            EXPECT_EQ(m_feedback.shown[0].first, CRueckmeldung::ART_FEHLER);
            EXPECT_EQ(m_feedback.shown[0].second, beschaedigt);
        } else {
            EXPECT_TRUE(m_feedback.shown.isEmpty());
        }
        // The recorder lives through all the cases. Without this the second damaged block would
        // find two messages where exactly one is expected.
        m_feedback.shown.clear();
    }
}

TEST_F(DropTarget, BusyRefusesEverything)
{
    TempTree tree;
    const QByteArray block = bilderBlock(1);
    const auto bilder = mime(block, {});
    const auto dateien = mime(std::nullopt, { QUrl::fromLocalFile(tree.write(u"a.jpg"_qs, "a")) });
    QSignalSpy spy(&m_ziel, &CMyDropTarget::DropData);

    // The owner's own drag runs.
    m_ziel.SetBusy(true);
    EXPECT_FALSE(ziehen(*bilder).bEnterAngenommen);
    EXPECT_FALSE(ziehen(*dateien).bEnterAngenommen);
    // Busy set after the drag came in: the drop itself is refused.
    m_ziel.SetBusy(false);
    // Written out by hand because ziehen sends all three events in one go and leaves no room to
    // turn busy on between the enter and the drop.
    QDragEnterEvent enter(QPoint(5, 5), KOPIE, bilder.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&m_widget, &enter);
    EXPECT_TRUE(enter.isAccepted());
    m_ziel.SetBusy(true);
    QDropEvent drop(QPointF(5, 5), KOPIE, bilder.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&m_widget, &drop);
    EXPECT_FALSE(drop.isAccepted());
    m_ziel.SetBusy(false);

    // A long operation on the pump, which lets input through to this window: the target
    // itself refuses.
    LongOperationPump pump(&m_widget);
    // SetBusy is false at this point, so the refusal can only come from the running operation.
    pump.run([&] { EXPECT_FALSE(ziehen(*dateien).bEnterAngenommen); });

    // The spy has been listening since before the first attempt, so this covers every refused drag
    // above, and the one signal counted at the end belongs to the last drop alone.
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(m_feedback.shown.isEmpty());
    // Not busy any more: taken.
    EXPECT_TRUE(ziehen(*dateien).bDropAngenommen);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(DropTarget, AViewCanCallTheTargetFromItsOwnEvents)
{
    // A widget of its own drag handlers, no filter installed.
    class Ansicht : public QWidget
    {
    public:
        explicit Ansicht(CMyDropTarget& ziel)
            : m_ziel(ziel)
        {
            // Qt delivers drag events only to widgets that accept drops. This view is not passed
            // to Registrieren, so it has to switch that on itself.
            setAcceptDrops(true);
        }

    protected:
        void dragEnterEvent(QDragEnterEvent* event) override { m_ziel.DragEnter(event); }
        void dragMoveEvent(QDragMoveEvent* event) override { m_ziel.DragMove(event); }
        void dropEvent(QDropEvent* event) override { m_ziel.Drop(event); }

    private:
        CMyDropTarget& m_ziel;
    };
    // A target of its own, not the fixture's, which is tied to m_widget. It is declared before the
    // view because the view keeps a reference to it.
    CMyDropTarget ziel;
    Ansicht ansicht(ziel);
    QSignalSpy spy(&ziel, &CMyDropTarget::DropData);
    const QByteArray block = bilderBlock(2);
    const auto daten = mime(block, {});
    // The enter has to come before the drop: QApplication hands a drop to the widget that accepted
    // the drag.
    QDragEnterEvent enter(QPoint(1, 1), KOPIE, daten.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&ansicht, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(1, 1), KOPIE, daten.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&ansicht, &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][1].toByteArray(), block);
}
