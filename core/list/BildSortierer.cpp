#include "core/list/BildSortierer.h"

#include "core/record/Bild.h"

#include <QtCore/QChar>
#include <QtCore/QString>
#include <QtCore/QStringView>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

namespace {

// Words of keys an entry carries. Two keep the entry at 24 bytes, enough for a number
// and four text units, or eight text units of a single text key.
constexpr int kWorte = 2;
// Text units packed into one word.
constexpr size_t kEinheitenJeWort = 4;

struct Eintrag
{
    quint64 wort[kWorte];
    quint32 text; // offset of the entry text key's folded text in its block
    quint32 index; // position of the picture before the sort
};
static_assert(sizeof(Eintrag) == 24);

constexpr quint64 kVorzeichen = quint64(1) << 63;

// A signed number as a word whose unsigned order is the number's order.
quint64 zahlWort(qint64 wert)
{
    return quint64(wert) ^ kVorzeichen;
}

// Pictures without a valid date (null, invalid, or a value that is no number) get 0,
// before every dated picture; dated ones order on the chronological axis (the OLE
// encoding of dates before 1899 does not order as plain doubles). The bits of a double
// order as unsigned numbers once negative values are complemented and positive ones get
// the sign bit; no number maps to 0.
quint64 datumWort(const COleDateTime& datum)
{
    double wert = datum.isValid() ? datum.linear() : NAN;
    if (std::isnan(wert))
        return 0;
    if (wert == 0.0)
        wert = 0.0; // -0 and +0 compare equal
    const auto bits = std::bit_cast<quint64>(wert);
    return (bits & kVorzeichen) ? ~bits : bits | kVorzeichen;
}

// The folded texts of one text key: each text is preceded by its length in two units
// (low half first). Offsets point at the first unit of a text.
struct TextBlock
{
    std::vector<char16_t> einheiten;
    size_t gemeinsam = 0; // units every text of the key begins with
};

quint32 laenge(const char16_t* text)
{
    return quint32(text[-2]) | (quint32(text[-1]) << 16);
}

// Appends the case folding of `text` and returns its offset. Units outside the
// surrogate range fold one by one exactly as QString::toCaseFolded folds them (simple
// folding never leaves the plane); a text with surrogates goes through QString::
// toCaseFolded itself, so pairs and lone surrogates come out as it makes them.
size_t fuegeGefaltetAn(std::vector<char16_t>& block, QStringView text)
{
    const size_t anfang = block.size() + 2;
    const auto n = size_t(text.size());
    block.resize(anfang + n);
    char16_t* ziel = block.data() + anfang;
    const char16_t* quelle = text.utf16();
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = quelle[i];
        if (c < 0x80) {
            ziel[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
        } else if (QChar::isSurrogate(c)) {
            const QString gefaltet = text.toString().toCaseFolded();
            block.resize(anfang + size_t(gefaltet.size()));
            std::copy_n(gefaltet.utf16(), gefaltet.size(), block.data() + anfang);
            break;
        } else {
            ziel[i] = char16_t(QChar::toCaseFolded(char32_t(c)));
        }
    }
    const auto laenge = quint32(block.size() - anfang);
    block[anfang - 2] = char16_t(laenge & 0xFFFF);
    block[anfang - 1] = char16_t(laenge >> 16);
    return anfang;
}

// Three-way comparison of two folded texts unit by unit (a shorter text that starts the
// other goes first), from unit `ab` on; both texts agree before it.
int vergleicheGefaltet(const char16_t* a, const char16_t* b, size_t ab)
{
    const size_t la = laenge(a);
    const size_t lb = laenge(b);
    const size_t n = std::min(la, lb);
    size_t i = ab;
    // Four units at a time; the first differing unit is found from the lowest
    // differing bits (units lie in memory order, little-endian).
    static_assert(std::endian::native == std::endian::little);
    for (; i + kEinheitenJeWort <= n; i += kEinheitenJeWort) {
        quint64 wa;
        quint64 wb;
        std::memcpy(&wa, a + i, sizeof wa);
        std::memcpy(&wb, b + i, sizeof wb);
        if (wa != wb) {
            i += size_t(std::countr_zero(wa ^ wb)) / 16;
            return a[i] < b[i] ? -1 : 1;
        }
    }
    for (; i < n; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return la < lb ? -1 : (lb < la ? 1 : 0);
}

// Units from `ab` on of a folded text, four to a word, the first in the highest bits;
// missing units count as 0.
quint64 praefixWort(const char16_t* text, size_t ab)
{
    const size_t l = laenge(text);
    quint64 wort = 0;
    for (size_t k = 0; k < kEinheitenJeWort; ++k) {
        wort <<= 16;
        if (ab + k < l)
            wort |= text[ab + k];
    }
    return wort;
}

// What a key is once copied out of the pictures.
enum class Art { Zahl, Text };

// Where a key's values live during the sort.
enum class Ort {
    Wort, // in the entry's words, direction applied
    EintragText, // text offset in the entry (its first units may also be words)
    TextSpalte, // text offset in a column by position
    ZahlSpalte, // number in a column by position, direction applied
};

struct Schluessel
{
    int code = 0;
    bool aufsteigend = true;
    Art art = Art::Zahl;
    Ort ort = Ort::Wort;
    int wort = 0; // Wort: its word; EintragText: first prefix word
    int praefixWorte = 0; // EintragText: words holding its first units
    int block = -1; // text keys: index into the blocks
    std::vector<quint64> zahlen; // ZahlSpalte
    std::vector<quint32> offsets; // TextSpalte
    // Value-list codes: the rank of the folded text of each additional-data code.
    std::array<quint64, 256> rang {};
};

// Ranks the folded texts of a value list for all 256 codes; a code beyond the list has
// the empty text. Equal texts share a rank.
void rangeDerWerteliste(const QStringList& liste, std::array<quint64, 256>& rang)
{
    std::vector<char16_t> block;
    std::array<size_t, 256> offsets {};
    for (size_t code = 0; code < offsets.size(); ++code)
        offsets[code] = fuegeGefaltetAn(
            block, code < size_t(liste.size()) ? QStringView(liste.at(qsizetype(code))) : QStringView());
    std::array<quint8, 256> folge {};
    std::iota(folge.begin(), folge.end(), quint8(0));
    const auto text = [&](quint8 code) { return block.data() + offsets[code]; };
    std::stable_sort(folge.begin(), folge.end(),
        [&](quint8 a, quint8 b) { return vergleicheGefaltet(text(a), text(b), 0) < 0; });
    quint64 aktuell = 0;
    for (size_t i = 0; i < folge.size(); ++i) {
        if (i > 0 && vergleicheGefaltet(text(folge[i - 1]), text(folge[i]), 0) != 0)
            ++aktuell;
        rang[folge[i]] = aktuell;
    }
}

quint64 zahlDesBildes(const CBild& bild, const Schluessel& s)
{
    switch (s.code) {
    case CBildArray::SORT_DATUM:
    case CBildArray::SORT_DATUM_ZUSATZ:
        return datumWort(bild.m_Datum);
    case CBildArray::SORT_ERFDATUM:
        return datumWort(bild.m_ErfDatum);
    case CBildArray::SORT_PIXEL:
        return zahlWort(CBildSortierer::PixelCount(bild));
    case CBildArray::SORT_FRAMES:
        return bild.m_nFrames;
    case CBildArray::SORT_SORTNR:
        return zahlWort(bild.m_nSort);
    case CBildArray::SORT_TAG:
        return zahlWort(bild.m_Datum.GetDay());
    case CBildArray::SORT_MONAT:
        return zahlWort(bild.m_Datum.GetMonth());
    default:
        return s.rang[CBildSortierer::ValueListCode(bild, s.code)];
    }
}

bool istZahlenCode(int code)
{
    switch (code) {
    case CBildArray::SORT_DATUM:
    case CBildArray::SORT_DATUM_ZUSATZ:
    case CBildArray::SORT_ERFDATUM:
    case CBildArray::SORT_PIXEL:
    case CBildArray::SORT_FRAMES:
    case CBildArray::SORT_SORTNR:
    case CBildArray::SORT_TAG:
    case CBildArray::SORT_MONAT:
        return true;
    default:
        return CBildSortierer::IsValueListCode(code);
    }
}

// Units the block of a text key will take, from some of the pictures: the block is made
// once at its size instead of growing (which copies it and touches fresh memory twice).
// A wrong guess only costs that growth.
size_t geschaetzteEinheiten(const std::vector<CBild*>& bilder, int code)
{
    const size_t n = bilder.size();
    const int slot = CBildSortierer::TextSlot(code);
    // Paths are asked of the document once per picture and sort, so they are not probed;
    // a store path is some 50 units long.
    if (slot < 0)
        return n * 52;
    const size_t probe = std::min<size_t>(n, 256);
    size_t summe = 0;
    for (size_t i = 0; i < probe; ++i)
        summe += size_t(bilder[i * (n / probe)]->TextView(slot).size()) + 2;
    return summe * n / probe + summe * n / probe / 8 + 1024;
}

// The slow and simple way, for lists whose texts exceed 32-bit offsets.
void sortiereDurchVergleich(std::vector<CBild*>& bilder, const CBildArray::SortKeys& keys)
{
    std::stable_sort(bilder.begin(), bilder.end(),
        [&](const CBild* a, const CBild* b) { return CBildArray::Compare(*a, *b, keys) < 0; });
}

} // namespace

int CBildSortierer::TextSlot(int code)
{
    switch (code) {
    case CBildArray::SORT_BESCHREIBUNG:
        return CBild::TEXT_BESCHREIBUNG;
    case CBildArray::SORT_HERKUNFT:
        return CBild::TEXT_HERKUNFT;
    case CBildArray::SORT_SUCH1:
        return CBild::TEXT_SUCH1;
    case CBildArray::SORT_SUCH2:
        return CBild::TEXT_SUCH2;
    case CBildArray::SORT_BEMERKUNG:
        return CBild::TEXT_BEMERKUNG;
    case CBildArray::SORT_SIGNATUR:
        return CBild::TEXT_SIGNATUR;
    case CBildArray::SORT_BESTELLNUMMER:
        return CBild::TEXT_BESTELLNUMMER;
    case CBildArray::SORT_BENUTZERNAME:
        return CBild::TEXT_BENUTZERNAME;
    case CBildArray::SORT_ERFBEMERKUNG:
        return CBild::TEXT_ERFBEMERKUNG;
    default:
        return -1;
    }
}

bool CBildSortierer::IsValueListCode(int code)
{
    return code >= CBildArray::SORT_BILDTYP && code <= CBildArray::SORT_RECHTE;
}

quint8 CBildSortierer::ValueListCode(const CBild& bild, int code)
{
    switch (code) {
    case CBildArray::SORT_BILDTYP:
        return bild.m_nBildtyp;
    case CBildArray::SORT_AUFNAHME:
        return bild.m_nAufnahme;
    case CBildArray::SORT_BEWERTUNG:
        return bild.m_nBewertung;
    case CBildArray::SORT_FOTOGRAF:
        return bild.m_nFotograf;
    default:
        return bild.m_nRechte;
    }
}

qint64 CBildSortierer::PixelCount(const CBild& bild)
{
    const QSize size = bild.GetBildSize();
    return qint64(size.width()) * size.height();
}

void CBildSortierer::Sortiere(std::vector<CBild*>& bilder, const CBildArray::SortKeys& keys)
{
    const size_t n = bilder.size();
    if (n < 2)
        return;
    if (n > std::numeric_limits<quint32>::max()) {
        sortiereDurchVergleich(bilder, keys);
        return;
    }

    // The keys in order, where each lives. Codes outside the table compare equal and are
    // left out. Leading numbers take the entry's words; the first text key keeps its
    // offset in the entry and, when it follows those numbers directly, its first units
    // take the words left. Everything else goes to columns.
    std::vector<Schluessel> schluessel;
    std::vector<TextBlock> bloecke;
    int freieWorte = kWorte;
    bool eintragTextVergeben = false;
    bool nurWorteBisher = true;
    for (const CBildArray::SortKeys::Key& key : keys.keys) {
        const bool text = TextSlot(key.code) >= 0 || key.code == CBildArray::SORT_PFAD;
        if (!text && !istZahlenCode(key.code))
            continue;
        Schluessel s;
        s.code = key.code;
        s.aufsteigend = key.ascending;
        s.art = text ? Art::Text : Art::Zahl;
        if (IsValueListCode(key.code))
            rangeDerWerteliste(keys.valueLists[size_t(key.code - CBildArray::SORT_BILDTYP)], s.rang);
        if (!text) {
            if (nurWorteBisher && freieWorte > 0) {
                s.ort = Ort::Wort;
                s.wort = kWorte - freieWorte--;
            } else {
                s.ort = Ort::ZahlSpalte;
                s.zahlen.resize(n);
                nurWorteBisher = false;
            }
        } else {
            s.block = int(bloecke.size());
            bloecke.emplace_back();
            bloecke.back().einheiten.reserve(geschaetzteEinheiten(bilder, key.code));
            if (!eintragTextVergeben) {
                eintragTextVergeben = true;
                s.ort = Ort::EintragText;
                if (nurWorteBisher) {
                    s.wort = kWorte - freieWorte;
                    s.praefixWorte = freieWorte;
                    freieWorte = 0;
                }
            } else {
                s.ort = Ort::TextSpalte;
                s.offsets.resize(n);
            }
            nurWorteBisher = false;
        }
        schluessel.push_back(std::move(s));
    }
    if (schluessel.empty())
        return;

    // Leading numbers held in the entry's words decide most comparisons of a sort by them
    // (a sort number, a date): the other keys, texts to fold above all, are copied out only
    // for the pictures that tie in all of them. Those are first sorted by their words alone.
    size_t nFuehrend = 0;
    while (nFuehrend < schluessel.size() && schluessel[nFuehrend].ort == Ort::Wort)
        ++nFuehrend;
    const bool nurGleichstaende = nFuehrend > 0 && nFuehrend < schluessel.size();

    const auto worteVor = [](const Eintrag& a, const Eintrag& b) {
        for (int w = 0; w < kWorte; ++w) {
            if (a.wort[w] != b.wort[w])
                return a.wort[w] < b.wort[w];
        }
        return false;
    };

    // Copies the keys from `von` on of picture `i` into its entry `e` and the columns; false
    // when a text block outgrew 32-bit offsets.
    QString pfad;
    const auto kopieren = [&](size_t i, Eintrag& e, size_t von) {
        const CBild& bild = *bilder[i];
        for (size_t k = von; k < schluessel.size(); ++k) {
            Schluessel& s = schluessel[k];
            if (s.art == Art::Zahl) {
                const quint64 wert = zahlDesBildes(bild, s);
                const quint64 gerichtet = s.aufsteigend ? wert : ~wert;
                if (s.ort == Ort::Wort)
                    e.wort[s.wort] = gerichtet;
                else
                    s.zahlen[i] = gerichtet;
                continue;
            }
            std::vector<char16_t>& block = bloecke[size_t(s.block)].einheiten;
            const int slot = TextSlot(s.code);
            size_t offset;
            if (slot >= 0) {
                offset = fuegeGefaltetAn(block, bild.TextView(slot));
            } else {
                pfad = bild.GetBildPath();
                offset = fuegeGefaltetAn(block, pfad);
            }
            if (block.size() > std::numeric_limits<quint32>::max())
                return false;
            if (s.ort == Ort::EintragText)
                e.text = quint32(offset);
            else
                s.offsets[i] = quint32(offset);
        }
        return true;
    };

    // The runs of entries the rest of the keys must order: the whole list, or each run of
    // pictures that tie in the leading numbers. `gefuellt` lists the places of the entries
    // whose keys were all copied out.
    std::vector<Eintrag> eintraege(n);
    std::vector<std::pair<size_t, size_t>> laeufe;
    std::vector<quint32> gefuellt;
    if (!nurGleichstaende) {
        for (size_t i = 0; i < n; ++i) {
            eintraege[i].index = quint32(i);
            if (!kopieren(i, eintraege[i], 0)) {
                sortiereDurchVergleich(bilder, keys);
                return;
            }
        }
        laeufe.emplace_back(0, n);
        gefuellt.resize(n);
        std::iota(gefuellt.begin(), gefuellt.end(), quint32(0));
    } else {
        for (size_t i = 0; i < n; ++i) {
            eintraege[i].index = quint32(i);
            const CBild& bild = *bilder[i];
            for (size_t k = 0; k < nFuehrend; ++k) {
                const Schluessel& s = schluessel[k];
                const quint64 wert = zahlDesBildes(bild, s);
                eintraege[i].wort[s.wort] = s.aufsteigend ? wert : ~wert;
            }
        }
        std::stable_sort(eintraege.begin(), eintraege.end(), worteVor);
        // Places of the tied pictures by their position before the sort, walked in that
        // order so that the pictures are read as they lie in the list.
        std::vector<quint32> platz(n, std::numeric_limits<quint32>::max());
        for (size_t a = 0; a < n;) {
            size_t b = a + 1;
            while (b < n && !worteVor(eintraege[a], eintraege[b]))
                ++b;
            if (b - a > 1) {
                laeufe.emplace_back(a, b);
                for (size_t k = a; k < b; ++k)
                    platz[eintraege[k].index] = quint32(k);
            }
            a = b;
        }
        for (size_t i = 0; i < n; ++i) {
            if (platz[i] == std::numeric_limits<quint32>::max())
                continue;
            if (!kopieren(i, eintraege[platz[i]], nFuehrend)) {
                sortiereDurchVergleich(bilder, keys);
                return;
            }
        }
        for (const auto& [a, b] : laeufe) {
            for (size_t k = a; k < b; ++k)
                gefuellt.push_back(quint32(k));
        }
    }

    // Units every compared text of a key begins with decide nothing; comparisons start after
    // them.
    for (const Schluessel& s : schluessel) {
        if (s.art != Art::Text || gefuellt.empty())
            continue;
        TextBlock& block = bloecke[size_t(s.block)];
        const char16_t* basis = block.einheiten.data();
        const auto offset = [&](quint32 k) {
            return s.ort == Ort::EintragText ? eintraege[k].text : s.offsets[eintraege[k].index];
        };
        const char16_t* erster = basis + offset(gefuellt.front());
        size_t gemeinsam = laenge(erster);
        for (size_t j = 1; j < gefuellt.size() && gemeinsam > 0; ++j) {
            const char16_t* text = basis + offset(gefuellt[j]);
            gemeinsam = std::min<size_t>(gemeinsam, laenge(text));
            size_t k = 0;
            while (k < gemeinsam && text[k] == erster[k])
                ++k;
            gemeinsam = k;
        }
        block.gemeinsam = gemeinsam;

        if (s.ort == Ort::EintragText) {
            for (const quint32 k : gefuellt) {
                Eintrag& e = eintraege[k];
                for (int w = 0; w < s.praefixWorte; ++w) {
                    const quint64 wort
                        = praefixWort(basis + e.text, gemeinsam + size_t(w) * kEinheitenJeWort);
                    e.wort[s.wort + w] = s.aufsteigend ? wort : ~wort;
                }
            }
        }
    }

    // The keys that are not decided by the words, in key order.
    struct Schritt
    {
        Ort ort;
        bool aufsteigend;
        const char16_t* block;
        size_t ab; // units every text begins with
        size_t praefixEinheiten; // units the words already compared
        const quint64* zahlen;
        const quint32* offsets;
    };
    std::vector<Schritt> schritte;
    for (const Schluessel& s : schluessel) {
        if (s.ort == Ort::Wort)
            continue;
        Schritt schritt { s.ort, s.aufsteigend, nullptr, 0, 0, s.zahlen.data(), s.offsets.data() };
        if (s.art == Art::Text) {
            schritt.block = bloecke[size_t(s.block)].einheiten.data();
            schritt.ab = bloecke[size_t(s.block)].gemeinsam;
            schritt.praefixEinheiten = size_t(s.praefixWorte) * kEinheitenJeWort;
        }
        schritte.push_back(schritt);
    }

    const auto vor = [&](const Eintrag& a, const Eintrag& b) {
        for (int w = 0; w < kWorte; ++w) {
            if (a.wort[w] != b.wort[w])
                return a.wort[w] < b.wort[w];
        }
        for (const Schritt& s : schritte) {
            int r;
            switch (s.ort) {
            case Ort::EintragText: {
                // Equal words: the units they hold agree as far as both texts reach.
                const char16_t* ta = s.block + a.text;
                const char16_t* tb = s.block + b.text;
                const size_t ab
                    = std::min<size_t>(s.ab + s.praefixEinheiten, std::min(laenge(ta), laenge(tb)));
                r = vergleicheGefaltet(ta, tb, ab);
                break;
            }
            case Ort::TextSpalte:
                r = vergleicheGefaltet(s.block + s.offsets[a.index], s.block + s.offsets[b.index], s.ab);
                break;
            default: {
                const quint64 za = s.zahlen[a.index];
                const quint64 zb = s.zahlen[b.index];
                if (za != zb)
                    return za < zb;
                continue;
            }
            }
            if (r != 0)
                return (s.aufsteigend ? r : -r) < 0;
        }
        return false;
    };
    for (const auto& [a, b] : laeufe)
        std::stable_sort(eintraege.begin() + std::ptrdiff_t(a), eintraege.begin() + std::ptrdiff_t(b), vor);

    const std::vector<CBild*> vorher = bilder;
    for (size_t i = 0; i < n; ++i)
        bilder[i] = vorher[eintraege[i].index];
}
