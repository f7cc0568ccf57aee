#include "shell/frame/DBComboBox.h"

#include "core/db/KuvoIni.h"
#include "core/services/StartOptions.h"
#include "core/util/UtilPfad.h"
#include "shell/ShellIds.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QStringList>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

/// One database taken into the list during a refill.
struct FillEintrag
{
    QString strName;
    QString strKnoten; ///< tree folder without trailing "/"
    bool bDoppelt = false; ///< another entry has the same name (without regard to case)
    QString strKey;
};

/// A registry entry is listed when it has a name and is not hidden, unless Shift was held
/// at start. The caller adds the folder test for registered entries.
bool Sichtbar(const DB_EINTRAG& eintrag)
{
    return !eintrag.GetDB().isEmpty() && (!eintrag.m_bHide || StartOptions::current().shiftAtStart);
}

FillEintrag AusEintrag(const DB_EINTRAG& eintrag, const QString& strKey)
{
    FillEintrag e;
    e.strName = eintrag.GetDB();
    e.strKnoten = eintrag.GetKnoten();
    while (e.strKnoten.endsWith(u'/'))
        e.strKnoten.chop(1);
    e.strKey = strKey;
    return e;
}

/// Name, then tree folder, then key, all without regard to case. The key makes entries
/// equal in name and folder come out in the same order on every run; entries equal in all
/// three (a temporary registration of a registered key) keep registry-first order through
/// the stable sort.
bool Vorher(const FillEintrag& a, const FillEintrag& b)
{
    if (const int n = a.strName.compare(b.strName, Qt::CaseInsensitive); n != 0)
        return n < 0;
    if (const int n = a.strKnoten.compare(b.strKnoten, Qt::CaseInsensitive); n != 0)
        return n < 0;
    return a.strKey.compare(b.strKey, Qt::CaseInsensitive) < 0;
}

bool IstTypeAheadZeichen(QChar c)
{
    return c.isLetterOrNumber() || c == u' ' || c == u'.' || c == u'[' || c == u']';
}

} // namespace

CDBComboBox::CDBComboBox(Anschluss anschluss, QWidget* pParent)
    : QComboBox(pParent)
    , m_anschluss(std::move(anschluss))
{
    setObjectName(QStringLiteral("ctl_%1").arg(Res::IDC_DB_COMBO));
    // The list keeps the registry's sorted order; QComboBox never sorts by itself, and the
    // user's own text is never taken.
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    if (!m_anschluss.ms) {
        QElapsedTimer uhr;
        uhr.start();
        m_anschluss.ms = [uhr] { return quint64(uhr.elapsed()); };
    }
    // `activated` comes only from the user (mouse, arrow keys, the combo box's own key
    // search), never from SelectDatenbank or a refill.
    connect(this, &QComboBox::activated, this, [this](int) { OnSelChange(); });
}

CDBComboBox::~CDBComboBox() = default;

QString CDBComboBox::FillDatenbanken()
{
    clear();
    const QString strDefault = CKuvoIni::GetDefaultDB();

    std::vector<FillEintrag> eintraege;
    QStringList arrKeys;
    CKuvoIni::GetAllDatenbankPkeys(arrKeys);
    for (const QString& strKey : std::as_const(arrKeys)) {
        DB_EINTRAG eintrag;
        CKuvoIni::ReadDB_Eintrag(eintrag, strKey);
        // A database whose folder was removed is left out without a word.
        if (Sichtbar(eintrag) && CUtilPfad::FileExists(eintrag.m_strPath) != 0)
            eintraege.push_back(AusEintrag(eintrag, strKey));
    }
    for (int n = 1; n <= CKuvoIni::GetTempAnzahl(); ++n) {
        DB_EINTRAG kopie;
        // The copy leaves out the hidden mark: the stored record has it.
        const DB_EINTRAG* pEintrag = CKuvoIni::GetTempDB_Eintrag(kopie, n);
        if (pEintrag && Sichtbar(*pEintrag))
            eintraege.push_back(AusEintrag(*pEintrag, pEintrag->m_strKey));
    }

    std::stable_sort(eintraege.begin(), eintraege.end(), Vorher);
    // Sorted by name first, so equal names stand next to each other.
    for (size_t i = 1; i < eintraege.size(); ++i) {
        if (eintraege[i].strName.compare(eintraege[i - 1].strName, Qt::CaseInsensitive) == 0)
            eintraege[i].bDoppelt = eintraege[i - 1].bDoppelt = true;
    }

    const QFontMetrics metrik = fontMetrics();
    int nBreitesteItem = 0;
    int nAuswahl = -1;
    QString strPfad;
    for (const FillEintrag& e : eintraege) {
        QString strText = e.strName;
        if (e.bDoppelt && !e.strKnoten.isEmpty())
            strText += QStringLiteral(" [") + e.strKnoten + u']';
        addItem(strText, e.strKey);
        nBreitesteItem
            = std::max(nBreitesteItem, metrik.horizontalAdvance(strText) + metrik.averageCharWidth());
        if (!strDefault.isEmpty() && e.strKey.compare(strDefault, Qt::CaseInsensitive) == 0) {
            // When the key is listed twice (registered and temporary), the last one stays.
            nAuswahl = count() - 1;
            DB_EINTRAG eintrag;
            if (!CKuvoIni::GetDB_Eintrag(eintrag, e.strKey))
                CKuvoIni::FindTempDB_Eintrag(eintrag, e.strKey);
            strPfad = eintrag.m_strPath;
        }
    }
    // Adding the first item selected it; only the current database stays selected.
    setCurrentIndex(nAuswahl);

    // The popup is as wide as the widest item needs, with room for the frame and for the
    // vertical scroll bar when the list scrolls.
    QAbstractItemView* pView = view();
    int nBreite = nBreitesteItem + 2 * pView->frameWidth();
    if (count() > maxVisibleItems())
        nBreite += pView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, pView);
    pView->setMinimumWidth(nBreite);
    return strPfad;
}

void CDBComboBox::SelectDatenbank(const QString& strKey)
{
    int nIndex = -1;
    if (!strKey.isEmpty()) {
        for (int i = 0; i < count(); ++i) {
            if (GetKey(i).compare(strKey, Qt::CaseInsensitive) == 0) {
                nIndex = i;
                break;
            }
        }
    }
    setCurrentIndex(nIndex);
}

QString CDBComboBox::GetKey(int nIndex) const
{
    if (nIndex < 0 || nIndex >= count())
        return QString();
    return itemData(nIndex).toString();
}

void CDBComboBox::OnSelChange()
{
    const QString strKey = GetKey(currentIndex());
    // The reopen reads the registry's current database, so the pick goes there first.
    const QString strVorher = CKuvoIni::GetDefaultDB();
    CKuvoIni::SetDefaultDB(strKey);
    if (m_anschluss.titel)
        m_anschluss.titel();

    const auto offenerKey = [this] { return m_anschluss.offenerKey ? m_anschluss.offenerKey() : QString(); };
    if (strKey.compare(offenerKey(), Qt::CaseInsensitive) == 0)
        return;
    if (m_anschluss.texteSpeichern)
        m_anschluss.texteSpeichern();
    if (m_anschluss.neuOeffnen)
        m_anschluss.neuOeffnen();
    // The reopen may have failed or opened something else: the registry and the list name
    // what is really open, not what was picked, so the next start does not try the failed
    // one again. With nothing open the registry goes back to the database it named before.
    const QString strOffen = offenerKey();
    if (strOffen.compare(strKey, Qt::CaseInsensitive) != 0)
        CKuvoIni::SetDefaultDB(strOffen.isEmpty() ? strVorher : strOffen);
    SelectDatenbank(strOffen);
}

void CDBComboBox::keyPressEvent(QKeyEvent* pEvent)
{
    const QString strText = pEvent->text();
    const bool bKombination
        = pEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!bKombination && strText.size() == 1 && TypeAhead(strText.at(0))) {
        pEvent->accept();
        return;
    }
    QComboBox::keyPressEvent(pEvent);
}

bool CDBComboBox::TypeAhead(QChar c)
{
    if (!IstTypeAheadZeichen(c))
        return false;
    const quint64 nJetzt = m_anschluss.ms();
    // Unsigned difference, so a clock that wrapped still counts as a pause.
    if (nJetzt - m_nLetzterTick >= 2000)
        m_strPrefix = c;
    else
        m_strPrefix += c;
    m_nLetzterTick = nJetzt;

    for (int i = 0; i < count(); ++i) {
        if (itemText(i).startsWith(m_strPrefix, Qt::CaseInsensitive)) {
            setCurrentIndex(i);
            OnSelChange();
            break;
        }
    }
    // No match: the character is still used up.
    return true;
}
