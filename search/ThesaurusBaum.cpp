/*
 * Loads the thesaurus terms from their file into a tree control and saves the tree back. A term's
 * path is split at the separator into folders and a leaf, and the leaf keeps the term's key as its
 * data text. Saving collects the childless items with their paths, turns the data texts into ids,
 * and after a successful save puts the ids back into the items. Folders carry no key and reach the
 * file only as parts of paths.
 */
#include "search/ThesaurusBaum.h"

#include "core/ini/SettingsKeys.h"
#include "core/search/ThesaurusDatei.h"
#include "search/TextTreeLaden.h"
#include "ui/tree/NeuTreeCtrl.h"
#include "ui/tree/NeuTreeItem.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr QChar kTrenner = u'|';

/// What one parent holds, by folded label: its folders, and the labels of its terms.
struct Kinder
{
    // Separate from begriffe, so a folder and a term under one parent may share a label.
    QHash<QString, QTreeWidgetItem*> ordner;
    QSet<QString> begriffe;
};

// Appends to items and pfade together, so one index means the same item in both; WriteThesaurus
// relies on that. Having no children decides what is collected, not nTyp.
void blaetter(
    QTreeWidgetItem* eltern, const QString& prefix, QList<QTreeWidgetItem*>& items, QStringList& pfade)
{
    for (int i = 0; i < eltern->childCount(); ++i) {
        QTreeWidgetItem* kind = eltern->child(i);
        const QString pfad = prefix + kind->text(0);
        if (kind->childCount() > 0) {
            blaetter(kind, pfad + kTrenner, items, pfade);
        } else {
            items.append(kind);
            pfade.append(pfad);
        }
    }
}

} // namespace

bool CThesaurusBaum::ReadThesaurus(
    CNeuTreeCtrl& baum, QString& strPfad, QStringList& keys, QStringList& values, bool bMitLeer)
{
    // Emptied before the file is looked for, so a false return leaves an empty tree.
    baum.clear();
    baum.SetSeparator(QString(kTrenner));
    baum.SetLabelMode(kLabelModus);
    strPfad = ThesaurusDatei::GetThesaurusFileName();
    if (strPfad.isEmpty())
        return false;
    if (!ThesaurusDatei::ReadSection(strPfad, keys, values))
        return false;

    // Built below a root of its own and handed to the control at once: item by item, the
    // control's model and view would follow every insertion.
    QTreeWidgetItem wurzel;
    const bool bCheckBoxen = baum.HasCheckBoxes();
    QHash<QTreeWidgetItem*, Kinder> kinder;
    for (qsizetype n = 0; n < keys.size(); ++n) {
        const QString& zeile = values[n];
        QTreeWidgetItem* parent = &wurzel;
        qsizetype start = 0;
        // "Natur|Baum|Eiche" makes or finds the folders Natur and Baum and leaves start at 11,
        // where the term Eiche begins.
        for (qsizetype t = zeile.indexOf(kTrenner); t >= 0; t = zeile.indexOf(kTrenner, start)) {
            const QString label = zeile.mid(start, t - start);
            // The reference points into the hash and stays good because nothing is inserted there
            // before it is last used.
            QTreeWidgetItem*& ordner = kinder[parent].ordner[label.toCaseFolded()];
            if (!ordner)
                ordner = TextTreeLaden::NeuesItem(
                    bCheckBoxen, label, TREE_ITEMDATEN::TYP_ORDNER, QString(), parent);
            parent = ordner;
            start = t + 1;
        }
        QString label = zeile.mid(start);
        Kinder& k = kinder[parent];
        QString schluessel = label.toCaseFolded();
        // Label and folded key grow in step. After "Ulme" and "ulme1", a third term "ULME" becomes
        // "ULME11".
        while (k.begriffe.contains(schluessel)) {
            label += u'1';
            schluessel += u'1';
        }
        k.begriffe.insert(schluessel);
        TextTreeLaden::NeuesItem(bCheckBoxen, label, TREE_ITEMDATEN::TYP_BLATT, keys[n], parent);
    }
    if (bMitLeer) {
        TextTreeLaden::NeuesItem(bCheckBoxen, QString::fromLatin1(SettingsKeys::LeerSuchbegriff),
            TREE_ITEMDATEN::TYP_BLATT, QString::number(ThesaurusDatei::LEER_ID), &wurzel);
    }
    TextTreeLaden::Sortieren(&wurzel);
    // takeChildren hands the items over; any still below wurzel would be deleted with it on
    // return.
    baum.addTopLevelItems(wurzel.takeChildren());
    baum.SetModified(false);
    return true;
}

bool CThesaurusBaum::WriteThesaurus(CNeuTreeCtrl& baum, const QString& strPfad)
{
    QList<QTreeWidgetItem*> items;
    QStringList pfade;
    blaetter(baum.invisibleRootItem(), QString(), items, pfade);
    QList<int> ids;
    ids.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const TREE_ITEMDATEN* daten = CNeuTreeCtrl::GetItemDaten(items[i]);
        // Recognised by its data text, not by its label.
        if (daten && daten->strDaten.trimmed() == QString::number(ThesaurusDatei::LEER_ID)) {
            // The chooser's "[*LEER*]" stands for no term and is never saved.
            items.removeAt(i);
            // Both lists lose the same index to stay aligned, and the step back keeps the item
            // that moved up from being skipped.
            pfade.removeAt(i);
            --i;
            continue;
        }
        ids.append(daten ? ThesaurusDatei::IdAusSchluessel(daten->strDaten) : 0);
    }
    // On failure the data texts and the modified mark stay as they were.
    if (!ThesaurusDatei::SpeichereBegriffe(strPfad, ids, pfade))
        return false;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (TREE_ITEMDATEN* daten = CNeuTreeCtrl::GetItemDaten(items[i]))
            daten->strDaten = QString::number(ids[i]);
    }
    baum.SetModified(false);
    return true;
}

QString CThesaurusBaum::Pfad(const QTreeWidgetItem* item)
{
    QString pfad;
    for (const QTreeWidgetItem* p = item; p; p = p->parent())
        pfad = p == item ? p->text(0) : p->text(0) + kTrenner + pfad;
    return pfad;
}
