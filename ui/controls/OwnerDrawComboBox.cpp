/*
 * Runs the history of an editable combo box, from the INI section into the list and back.
 * LoadHistory parses the stored values and passes them to AddItem, the same way in that typed text
 * takes through AddEntry; AddItem trims, merges duplicates and makes room. New texts go to
 * PruefeOrdner, whose worker writes its findings into the shared Pruefstand, and the delegate
 * colours entries from there through IsRot. The times live in the items' kZeitRolle data and
 * decide which entry is dropped and which is selected after loading.
 */
#include "ui/controls/OwnerDrawComboBox.h"

#include "core/services/DocumentServices.h"
#include "core/util/UtilPfad.h"
#include "platform/ini/IniDocument.h"
#include "platform/ini/PrivateProfile.h"
#include "ui/controls/ComboBoxLastPath.h"

#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

const QString kCount = u"Count"_s;

// Draws the list: the selected entry in the highlight colours, every other one on the
// list's background in its text colour, or in red when it names no existing folder (as the
// combo box's last check found it; painting never asks the file system).
class HistoryDelegate : public QStyledItemDelegate
{
public:
    explicit HistoryDelegate(COwnerDrawComboBox* combo)
        : QStyledItemDelegate(combo)
        , m_combo(combo)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        // Fills in the font, palette and other item settings that the drawing below takes from
        // opt.
        initStyleOption(&opt, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        painter->save();
        if (opt.state & QStyle::State_Selected) {
            painter->fillRect(opt.rect, opt.palette.brush(QPalette::Highlight));
            painter->setPen(opt.palette.color(QPalette::HighlightedText));
        } else {
            painter->fillRect(opt.rect, opt.palette.brush(QPalette::Base));
            painter->setPen(m_combo->IsRot(text) ? QColor(255, 0, 0) : opt.palette.color(QPalette::Text));
        }
        painter->setFont(opt.font);
        painter->drawText(
            opt.rect.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter->restore();
    }

private:
    const COwnerDrawComboBox* m_combo;
};

} // namespace

// What the folder checks found, by text. A text not held was never checked (put into the
// list past the history): it is drawn in the text colour.
struct COwnerDrawComboBox::Pruefstand
{
    // Offen is the zero value, so a lookup of a text without a record also reads as unanswered in
    // PruefeOrdner's wait.
    enum Zustand { Offen, Vorhanden, Fehlt };
    std::mutex mutex;
    std::condition_variable antwort;
    QHash<QString, Zustand> zustand;
};

COwnerDrawComboBox::COwnerDrawComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    // The history decides what enters the list, not the Return key.
    setInsertPolicy(QComboBox::NoInsert);
    setItemDelegate(new HistoryDelegate(this));
    m_pPruefstand = std::make_shared<Pruefstand>();
    m_pruefen = [](const QString& text) { return !IsMissingFolder(text); };
}

COwnerDrawComboBox::~COwnerDrawComboBox()
{
    // Must happen here, while the items still exist: the QComboBox part is destroyed after this
    // body.
    SaveHistory();
}

void COwnerDrawComboBox::InitHistory(const QString& strSection, int nMax)
{
    m_strSection = strSection;
    // Set before loading, because AddItem applies the limit to the entries being read.
    m_nMax = nMax;
    LoadHistory();
}

COwnerDrawComboBox::CComboBoxData COwnerDrawComboBox::ParseEntry(const QString& value)
{
    CComboBoxData daten;
    daten.m_strText = value;
    // "/a|b|45000.5" gives the text "/a|b" and the time 45000.5. "/a|b" alone stays whole, since
    // "b" is no number, and so does a value ending in "|inf". FormatEntry always adds a time, so a
    // folder named "/a|7" is stored as "/a|7|0.000000" and comes back intact.
    const qsizetype strich = value.lastIndexOf(u'|');
    if (strich < 0)
        return daten;
    bool ok = false;
    const double zeit
        = QLocale::c().toDouble(IniDocument::trimBlanks(QStringView(value).mid(strich + 1)), &ok);
    if (!ok || !std::isfinite(zeit))
        return daten;
    daten.m_strText = value.left(strich);
    daten.m_dtZeit = COleDateTime(zeit);
    return daten;
}

QString COwnerDrawComboBox::FormatEntry(const CComboBoxData& daten)
{
    return daten.m_strText + u'|' + QString::number(daten.m_dtZeit.m_dt, 'f', 6);
}

bool COwnerDrawComboBox::IsMissingFolder(const QString& text)
{
    return CUtilPfad::IsDirectory(text) == 0;
}

bool COwnerDrawComboBox::IsRot(const QString& text) const
{
    const std::lock_guard<std::mutex> lock(m_pPruefstand->mutex);
    const auto it = m_pPruefstand->zustand.constFind(text);
    // Both Offen and Fehlt count as red; a text without a record does not.
    return it != m_pPruefstand->zustand.cend() && it.value() != Pruefstand::Vorhanden;
}

void COwnerDrawComboBox::SetOrdnerPruefung(std::function<bool(const QString&)> pruefen, int nWarteMs)
{
    // Each question copies the function when it is asked, so a running one keeps the earlier
    // check.
    m_pruefen = std::move(pruefen);
    m_nWarteMs = nWarteMs;
}

void COwnerDrawComboBox::PruefeOrdner(const QStringList& texte)
{
    if (texte.isEmpty())
        return;
    {
        // Resetting to Offen before asking matters for texts checked earlier: their old answer
        // would otherwise end the wait below at once.
        const std::lock_guard<std::mutex> lock(m_pPruefstand->mutex);
        for (const QString& text : texte)
            m_pPruefstand->zustand.insert(text, Pruefstand::Offen);
    }
    // The question owns copies of everything it touches; a check that hangs keeps only its
    // worker and the shared record.
    CPfadAnfrage::Dienst().fragen(
        m_kanal,
        [stand = m_pPruefstand, pruefen = m_pruefen, texte] {
            for (const QString& text : texte) {
                // The check runs without the mutex, so a slow folder does not block IsRot or the
                // waiting fill. The lock is taken only to store the answer.
                const bool bDa = pruefen(text);
                const std::lock_guard<std::mutex> lock(stand->mutex);
                stand->zustand.insert(text, bDa ? Pruefstand::Vorhanden : Pruefstand::Fehlt);
                stand->antwort.notify_all();
            }
            return true;
        },
        [this](bool) { view()->viewport()->update(); });
    std::unique_lock<std::mutex> lock(m_pPruefstand->mutex);
    // wait_for releases the mutex while it sleeps, so the worker can write. It tests the condition
    // before sleeping, so answers that came earlier are not missed. On timeout the open texts stay
    // Offen, and the repaint above shows their later result.
    m_pPruefstand->antwort.wait_for(lock, std::chrono::milliseconds(m_nWarteMs), [&] {
        for (const QString& text : texte)
            if (m_pPruefstand->zustand.value(text) == Pruefstand::Offen)
                return false;
        return true;
    });
}

void COwnerDrawComboBox::LoadHistory()
{
    const PrivateProfile* ini = DocumentServices::current().programProfile;
    if (m_strSection.isEmpty() || !ini)
        return;
    const int anzahl = ini->GetInt(m_strSection, kCount, 0);
    // Holds back the check in AddItem. Otherwise each entry could wait on its own: 16 hanging
    // folders at 300 ms would take 4.8 seconds instead of one wait of 300 ms.
    m_bFuellen = true;
    for (int i = 0; i < anzahl; ++i) {
        const QString wert = ini->GetString(m_strSection, QString::number(i));
        if (wert.isEmpty())
            break;
        AddItem(ParseEntry(wert));
    }
    m_bFuellen = false;
    QStringList texte;
    for (int i = 0; i < count(); ++i)
        texte.append(itemText(i));
    PruefeOrdner(texte);
    // Starting from 0.0 with a strict comparison, times 0.0, 45000.5, 45000.5 select index 1, and
    // a list without times keeps index 0. An empty list gives -1.
    int zuletzt = count() > 0 ? 0 : -1;
    COleDateTime spaetest(0.0);
    for (int i = 0; i < count(); ++i) {
        const COleDateTime zeit = GetItemData(i).m_dtZeit;
        if (zeit > spaetest) {
            spaetest = zeit;
            zuletzt = i;
        }
    }
    // Needed even after a plain fill, because AddItem leaves the entry it took last selected.
    setCurrentIndex(zuletzt);
}

bool COwnerDrawComboBox::SaveHistory()
{
    PrivateProfile* ini = DocumentServices::current().programProfile;
    if (m_strSection.isEmpty() || !ini)
        return false;
    const COleDateTime jetzt = COleDateTime::GetCurrentTime();
    QStringList werte;
    for (int i = 0; i < count(); ++i) {
        CComboBoxData daten = GetItemData(i);
        if (daten.m_strText.contains(u'\n') || daten.m_strText.contains(u'\r'))
            continue;
        // This stamp is what makes LoadHistory select the same entry next time.
        if (i == currentIndex())
            daten.m_dtZeit = jetzt;
        werte.append(FormatEntry(daten));
    }
    // One write: a failure leaves the old section whole, and a read-only INI refuses it.
    bool gespeichert = true;
    const bool geschrieben = ini->Update([&](IniDocument& doc) {
        doc.removeSection(m_strSection);
        gespeichert
            = doc.setValue(m_strSection, kCount, QString::number(werte.size())) != IniDocument::Edit::Refused;
        // Keys count the kept values, not the list rows, so a skipped entry leaves no gap at which
        // LoadHistory would stop. After the first refusal no further key is set.
        for (qsizetype i = 0; i < werte.size(); ++i)
            gespeichert = gespeichert
                && doc.setValue(m_strSection, QString::number(i), werte.at(i)) != IniDocument::Edit::Refused;
    });
    return geschrieben && gespeichert;
}

void COwnerDrawComboBox::AddEntry(const QString& strText)
{
    CComboBoxData daten;
    daten.m_strText = strText;
    AddItem(daten);
}

void COwnerDrawComboBox::AddItem(CComboBoxData daten)
{
    const QString text = CComboBoxLastPath::OhneEndTrenner(daten.m_strText.trimmed());
    if (text.isEmpty())
        return;
    for (int i = 0; i < count(); ++i) {
        if (itemText(i) == text) {
            // Typed text arrives with time 0.0 and so cannot reset the stored time of an entry
            // already in the list.
            if (daten.m_dtZeit > GetItemData(i).m_dtZeit)
                setItemData(i, daten.m_dtZeit.m_dt, kZeitRolle);
            setCurrentIndex(i);
            return;
        }
    }
    // Loops rather than removing once, as the limit may have been lowered below the present count.
    // A limit of 0 or less counts as 1. With limit 3 and times 5, 2, 9, the entry with 2 goes;
    // among equal times the strict comparison picks the first.
    while (count() > 0 && count() >= std::max(m_nMax, 1)) {
        int aeltester = 0;
        for (int i = 1; i < count(); ++i) {
            if (GetItemData(i).m_dtZeit < GetItemData(aeltester).m_dtZeit)
                aeltester = i;
        }
        removeItem(aeltester);
    }
    // The time goes under its own role in a second step, because addItem stores its data under
    // Qt::UserRole.
    addItem(text, QVariant());
    setItemData(count() - 1, daten.m_dtZeit.m_dt, kZeitRolle);
    setCurrentIndex(count() - 1);
    if (!m_bFuellen)
        PruefeOrdner({ text });
}

void COwnerDrawComboBox::DeleteCurSel()
{
    // Remembered before the removal, since removeItem can move the selection itself. Deleting
    // index 3 selects 2; deleting index 0 selects the new index 0.
    const int index = currentIndex();
    if (index < 0)
        return;
    removeItem(index);
    if (count() == 0) {
        setCurrentIndex(-1);
        clearEditText();
    } else {
        setCurrentIndex(std::max(index - 1, 0));
    }
}

COwnerDrawComboBox::CComboBoxData COwnerDrawComboBox::GetItemData(int index) const
{
    CComboBoxData daten;
    if (index < 0 || index >= count())
        return daten;
    daten.m_strText = itemText(index);
    // An item without a stored time yields 0.0 here, the same as one never dated.
    daten.m_dtZeit = COleDateTime(itemData(index, kZeitRolle).toDouble());
    return daten;
}

void COwnerDrawComboBox::focusOutEvent(QFocusEvent* event)
{
    AddEntry(currentText());
    QComboBox::focusOutEvent(event);
}

void COwnerDrawComboBox::showPopup()
{
    // The typed text has to be an item before the list opens. A new one is checked first, which
    // can delay opening by up to m_nWarteMs.
    AddEntry(currentText());
    QComboBox::showPopup();
}
