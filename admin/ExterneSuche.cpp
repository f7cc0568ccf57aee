/*
 * Walks folder trees on a worker thread for database info files while the GUI thread keeps serving
 * events, and turns paths and found rows into display text. ExterneSucheLaufen creates the shared
 * state, queues SucheInfoDateien and waits for `fertig`; the walk publishes into that state in two
 * short locked steps per folder, so reading a directory holds no lock. The text functions share
 * nothing with the walk.
 */
#include "admin/ExterneSuche.h"

#include "core/util/WorkQueue.h"
#include "resources/StringTable.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

const QString kInfoDatei = u"Korvinax.info"_s;

// The test for a closing "/" keeps the root folder from giving "//Korvinax.info".
QString ImOrdner(const QString& strOrdner, const QString& strName)
{
    return strOrdner.endsWith(u'/') ? strOrdner + strName : strOrdner + u'/' + strName;
}

// A text cut to `nBehalten` characters + "..." when longer than `nGrenze`.
QString Gekuerzt(const QString& text, int nGrenze, int nBehalten)
{
    // With the pair 30 and 27, a text of 30 characters stays whole and one of 31 becomes 27 + 3 =
    // 30, so a cut text still fits the limit.
    return text.size() > nGrenze ? text.left(nBehalten) + u"..."_s : text;
}

} // namespace

QStringList ExterneSucheWurzeln(const QString& strText)
{
    QStringList wurzeln;
    // " /a/ ; ;/b//" gives "/a" and "/b". Trimming comes first, since a blank after the last "/"
    // would hide it from the loop below.
    for (const QString& teil : strText.split(u';')) {
        QString wurzel = teil.trimmed();
        while (wurzel.size() > 1 && wurzel.endsWith(u'/'))
            wurzel.chop(1);
        if (!wurzel.isEmpty())
            wurzeln.append(wurzel);
    }
    return wurzeln;
}

void SucheInfoDateien(const QStringList& wurzeln, bool bRekursiv, bool bVerkuerzt, std::stop_token stop,
    ExterneSucheStand& stand)
{
    for (const QString& wurzel : wurzeln) {
        // Depth first in the order the file system lists the folders.
        std::vector<QByteArray> offen { QFile::encodeName(wurzel) };
        while (!offen.empty()) {
            if (stop.stop_requested())
                return;
            const QByteArray ordner = std::move(offen.back());
            offen.pop_back();
            const QString strOrdner = QFile::decodeName(ordner);
            {
                // The lock ends before `betreten` is called, so a hook that blocks or takes the
                // mutex itself cannot hold up the GUI thread's reading.
                std::lock_guard lock(stand.mutex);
                ++stand.nOrdner;
                stand.strOrdner = strOrdner;
            }
            if (stand.betreten)
                stand.betreten(strOrdner);
            // A folder that cannot be opened has already been counted in `nOrdner`; the walk goes
            // on with the next one on the stack.
            DIR* pDir = ::opendir(ordner.constData());
            if (!pDir)
                continue;
            std::vector<QByteArray> unter;
            QStringList info;
            // Collected locally and merged under one lock after the folder is read, so a reader
            // sees the count and the paths of a folder change together.
            int nInfo = 0;
            bool bDatenbank = false;
            const QByteArray prefix = ordner.endsWith('/') ? ordner : ordner + '/';
            while (const dirent* pEintrag = ::readdir(pDir)) {
                const char* name = pEintrag->d_name;
                // Entering "." or ".." would keep the walk from ending. Other names with a leading
                // dot pass, so hidden folders are searched too.
                if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                    continue;
                unsigned char typ = pEintrag->d_type;
                // Some file systems leave the type open. lstat does not follow links, so a link to
                // a folder becomes DT_LNK here, as readdir would report it, and a circle of links
                // cannot trap the walk.
                if (typ == DT_UNKNOWN) {
                    struct stat st;
                    if (::lstat((prefix + name).constData(), &st) != 0)
                        continue;
                    typ = S_ISDIR(st.st_mode) ? DT_DIR : (S_ISREG(st.st_mode) ? DT_REG : DT_LNK);
                }
                if (typ == DT_DIR) {
                    if (bRekursiv)
                        unter.push_back(prefix + name);
                    continue;
                }
                // The length is tested first because `name + n - 5` would otherwise point before
                // the name. The bare name ".info" has n = 5 and counts.
                const size_t n = std::strlen(name);
                // ".INFO" without regard to case; a link to a file counts as the file.
                if (n < 5 || qstrnicmp(name + n - 5, ".info", 5) != 0)
                    continue;
                ++nInfo;
                const QString strName = QFile::decodeName(name);
                if (strName.compare(kInfoDatei, Qt::CaseInsensitive) == 0) {
                    info.append(ImOrdner(strOrdner, strName));
                    bDatenbank = true;
                }
            }
            ::closedir(pDir);
            {
                std::lock_guard lock(stand.mutex);
                stand.nInfoDateien += nInfo;
                stand.dateien.append(info);
            }
            // Drops only the sub-folders of this folder; its siblings are already on the stack and
            // are still visited.
            if (bDatenbank && bVerkuerzt)
                continue;
            // The stack is popped from its end, so the sorted names go on in reverse: a, b, c are
            // pushed as c, b, a, and a is walked with everything below it before b.
            std::sort(unter.begin(), unter.end());
            for (auto it = unter.rbegin(); it != unter.rend(); ++it)
                offen.push_back(std::move(*it));
        }
    }
}

std::shared_ptr<ExterneSucheStand> ExterneSucheLaufen(QWidget* pEingabe, const QStringList& wurzeln,
    bool bRekursiv, bool bVerkuerzt, std::stop_source& stop,
    const std::function<void(const ExterneSucheStand&)>& takt,
    std::function<void(const QString& strOrdner)> betreten)
{
    constexpr int kTakt = 100;
    auto stand = std::make_shared<ExterneSucheStand>();
    stand->betreten = std::move(betreten);
    // The queue lives only for this walk; its destructor joins the worker, which has returned
    // by then (the loop below waits for it).
    WorkQueue<int> queue(1, [](int&) {});
    // The job owns copies of the inputs and a share of the state. It follows the token of the
    // caller's `stop`; the token the queue passes in is ignored.
    queue.queue([wurzeln, bRekursiv, bVerkuerzt, stand, token = stop.get_token()](std::stop_token) {
        SucheInfoDateien(wurzeln, bRekursiv, bVerkuerzt, token, *stand);
        // Pairs with the acquire load in the wait loop: once that reads true, everything the walk
        // wrote is visible to the GUI thread. It is set after a stopped walk too, or the loop
        // would not end.
        stand->fertig.store(true, std::memory_order_release);
        return 0;
    });
    LongOperationPump pumpe(pEingabe);
    pumpe.run([&] {
        QElapsedTimer uhr;
        uhr.start();
        while (!stand->fertig.load(std::memory_order_acquire)) {
            pumpe.waitForEvents(kTakt);
            if (pumpe.escPressed() || pumpe.abortRequested())
                stop.request_stop();
            // The clock holds `takt` to its interval even if the wait returns early. The last
            // stretch may get no call, so final numbers come from the returned state.
            if (uhr.elapsed() < kTakt || !takt)
                continue;
            uhr.restart();
            // The mutex is not recursive: `takt` must not lock it again, and the worker waits at
            // its next update while `takt` runs.
            std::lock_guard lock(stand->mutex);
            takt(*stand);
        }
    });
    return stand;
}

// Base "/data", database "/data/a/b/" and node "X/" give "X/a/": the database's own folder b is
// cut off first, then the base.
QString MakeKnotenFromPath(const QString& strBasis, const QString& strDbOrdner, const QString& strKnoten)
{
    // The folders above the database folder, with a closing "/".
    QString strOrdner = strDbOrdner;
    while (strOrdner.size() > 1 && strOrdner.endsWith(u'/'))
        strOrdner.chop(1);
    const qsizetype nLetzter = strOrdner.lastIndexOf(u'/');
    QString strOben = nLetzter >= 0 ? strOrdner.left(nLetzter + 1) : QString();

    // A base "/" becomes empty, which every path starts with, and nothing is cut. Base "/data/ab"
    // does not match "/data/abc/", as the character after it is "c".
    QString strBase = strBasis;
    while (strBase.endsWith(u'/'))
        strBase.chop(1);
    // Only a leading part that ends at a folder boundary is the base.
    if (strOben.startsWith(strBase, Qt::CaseInsensitive)
        && (strOben.size() == strBase.size() || strOben.at(strBase.size()) == u'/'))
        strOben = strOben.mid(strBase.size());

    QString strErgebnis = strKnoten;
    for (const QString& teil : strOben.split(u'/', Qt::SkipEmptyParts))
        strErgebnis += teil + u'/';
    return strErgebnis;
}

QString ExterneListeAlsText(const std::vector<ExterneZeile>& zeilen)
{
    const QString strKopfName = StringTable::load(612);
    const QString strKopfBemerkung = StringTable::load(619);
    const QString strKopfOrdner = StringTable::load(613);

    struct Text
    {
        QString name, bemerkung, ordner;
    };
    // The texts are cut and measured in a first pass, since padding needs the final widths; these
    // start at the heading lengths so that the headings fit.
    std::vector<Text> texte;
    qsizetype nName = strKopfName.size();
    qsizetype nBemerkung = strKopfBemerkung.size();
    qsizetype nOrdner = strKopfOrdner.size();
    bool bBemerkung = false;
    for (const ExterneZeile& z : zeilen) {
        QString ordner = z.strVerzeichnis;
        // "/data/db/" becomes "data/db" and "/" alone becomes empty. This precedes the cut, so the
        // limit of 50 applies to the text as shown.
        while (ordner.size() > 1 && ordner.endsWith(u'/'))
            ordner.chop(1);
        // The leading root: "/" of a Linux path, "X:\" of a drive path.
        if (ordner.startsWith(u'/'))
            ordner.remove(0, 1);
        else if (ordner.size() >= 3 && ordner.at(1) == u':'
            && (ordner.at(2) == u'\\' || ordner.at(2) == u'/'))
            ordner.remove(0, 3);
        Text t { Gekuerzt(z.strName, 30, 27), Gekuerzt(z.strBemerkung, 50, 47), Gekuerzt(ordner, 50, 47) };
        nName = std::max(nName, t.name.size());
        nBemerkung = std::max(nBemerkung, t.bemerkung.size());
        nOrdner = std::max(nOrdner, t.ordner.size());
        bBemerkung = bBemerkung || !t.bemerkung.isEmpty();
        texte.push_back(std::move(t));
    }
    nName += 3;
    // Zero also takes the remark column out of the dashed line: name 10, no remarks and folder 20
    // give 13 + 0 + 20 = 33 dashes.
    nBemerkung = bBemerkung ? nBemerkung + 3 : 0;

    const auto zeile = [&](const QString& a, const QString& b, const QString& c) {
        return a.leftJustified(nName) + (bBemerkung ? b.leftJustified(nBemerkung) : QString())
            + c.leftJustified(nOrdner) + u"\r\n"_s;
    };
    QString text = zeile(strKopfName, strKopfBemerkung, strKopfOrdner);
    text += QString(nName + nBemerkung + nOrdner, u'-') + u"\r\n"_s;
    for (const Text& t : texte)
        text += zeile(t.name, t.bemerkung, t.ordner);
    return text;
}
