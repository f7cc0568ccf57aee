#include "shell/doc/DokumentSuche.h"

#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/ResourceIds.h"
#include "resources/StringTable.h"

namespace {

// The sort keys the text search offers (its radio group): no sort, the five texts, the
// path, the date, the size, the frame count and the sort number.
constexpr int kHoechsterSortKey = CBildArray::SORT_SORTNR;

bool istKurzfassung(const CBild& bild)
{
    return (bild.m_nFlags & CBild::FLAG_MARKED) != 0;
}

} // namespace

CDokumentSuche::CDokumentSuche(CBildArray& ergebnis)
    : m_ergebnis(ergebnis)
    , m_nSortKey(CBildArray::SORT_SORTNR)
{
    SetBildArray(&ergebnis);
}

void CDokumentSuche::InitResultArray()
{
    m_ergebnis.DeleteAll(true);
}

void CDokumentSuche::SetSortKey(int nCode)
{
    m_nSortKey = nCode;
    m_bAufsteigend = true;
}

void CDokumentSuche::SetTakeAll()
{
    m_bNurKurzfassung = false;
}

void CDokumentSuche::SetOnlyKurzfassung()
{
    m_bNurKurzfassung = true;
}

bool CDokumentSuche::ReadSettings(const QString& strPfad)
{
    if (strPfad.isEmpty())
        return false;
    // A show's settings file is its author's, not the program's profile: read it alone.
    const PrivateProfile datei(strPfad);
    const int nKey = CIniFile::GetInt(datei, SettingsKeys::Sort::SortNr);
    const int nRichtung = CIniFile::GetInt(datei, SettingsKeys::Sort::SortRichtung);
    // The file comes from outside the program: a code the text search cannot show would
    // sort by one of the list's other keys (day, month, additional data) without anyone
    // having chosen it.
    m_nSortKey = nKey >= 0 && nKey <= kHoechsterSortKey ? nKey : 0;
    m_bAufsteigend = nRichtung != 0;
    return true;
}

void CDokumentSuche::ShowResult()
{
    CRueckmeldung& rueckmeldung = Rueckmeldung();
    rueckmeldung.SetStatusText(StringTable::load(Res::IDS_SORTIEREN));
    const int nCode = m_nSortKey;
    const int nAufsteigend = m_bAufsteigend ? 1 : 0;
    // Code 0 leaves the list in the order the records were read.
    m_ergebnis.Sort(&nCode, &nAufsteigend, 1);
    rueckmeldung.SetStatusText(QString());
}

bool CDokumentSuche::AddRecordIfMatch(CBild* pBild)
{
    if (!MatchPicture(*pBild)) {
        delete pBild;
        return true;
    }
    m_ergebnis.Add(pBild);
    return true;
}

bool CDokumentSuche::MatchPicture(const CBild& bild)
{
    return !m_bNurKurzfassung || istKurzfassung(bild);
}
