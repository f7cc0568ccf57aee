/*
 * Builds one input field for each usable option of an open scanner and keeps fields and device in
 * step. OptionenLaden reads the descriptors, MachFeld makes the fields, and WerteLaden fills them
 * from the device. A user's change runs through Setzen, which writes it and then either reads all
 * values back or plans a rebuild. m_bLaden marks the times when the program itself changes fields,
 * m_bLaeuft a running scan; Setzen ignores field signals during both. Scanning, cancelling and
 * closing leave the window only as signals to its owner.
 */
#include "admin/DlgScanner.h"

#include "platform/sane/Scanner.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Dynamic property that carries the option's index from MachFeld to WerteLaden.
const char* const kIndex = "saneIndex";

// German labels of the options every scan needs; the device's own title for the rest.
QString HauptText(const QString& strName)
{
    // Has to cover the same names as Hauptoptionen: a name missing here would get an empty row
    // label.
    static const QHash<QString, QString> texte {
        { u"source"_s, u"Vorlage"_s },
        { u"mode"_s, u"Modus"_s },
        { u"depth"_s, u"Farbtiefe (Bit)"_s },
        { u"resolution"_s, u"Auflösung (dpi)"_s },
        { u"tl-x"_s, u"Scanbereich links (mm)"_s },
        { u"tl-y"_s, u"Scanbereich oben (mm)"_s },
        { u"br-x"_s, u"Scanbereich rechts (mm)"_s },
        { u"br-y"_s, u"Scanbereich unten (mm)"_s },
    };
    return texte.value(strName);
}

// Fixed values keep up to six significant digits (25.4 gives "25.4"); whole numbers are rounded
// first (300.0 gives "300").
QString ZahlText(double wert, bool bFixed)
{
    return bFixed ? QString::number(wert, 'g', 6) : QString::number(qint64(std::llround(wert)));
}

} // namespace

const QStringList& CDlgScanner::Hauptoptionen()
{
    // Decides both the row order at the top and what the table leaves out, so an option never
    // appears in both places.
    static const QStringList namen { u"source"_s, u"mode"_s, u"depth"_s, u"resolution"_s, u"tl-x"_s,
        u"tl-y"_s, u"br-x"_s, u"br-y"_s };
    return namen;
}

CDlgScanner::CDlgScanner(scanner::ScannerHandle& quelle, QWidget* pParent)
    : QDialog(pParent)
    , m_quelle(quelle)
{
    setObjectName(u"dlg_scanner"_s);
    setWindowTitle(u"Scanner - %1"_s.arg(quelle.name()));
    setModal(false);

    auto* pHauptGruppe = new QGroupBox(u"Scan"_s, this);
    m_pHauptLayout = new QFormLayout(pHauptGruppe);
    m_pHaupt = pHauptGruppe;

    auto* pWeitere = new QGroupBox(u"Weitere Einstellungen"_s, this);
    m_pTabelle = new QTableWidget(0, 2, pWeitere);
    m_pTabelle->setObjectName(u"scanner_optionen"_s);
    m_pTabelle->setHorizontalHeaderLabels({ u"Einstellung"_s, u"Wert"_s });
    m_pTabelle->verticalHeader()->hide();
    m_pTabelle->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_pTabelle->horizontalHeader()->setStretchLastSection(true);
    m_pTabelle->setSelectionMode(QAbstractItemView::NoSelection);
    m_pTabelle->setMinimumSize(420, 200);
    auto* pWeitereLayout = new QVBoxLayout(pWeitere);
    pWeitereLayout->addWidget(m_pTabelle);

    m_pScannen = new QPushButton(u"Scannen"_s, this);
    m_pScannen->setObjectName(u"scanner_scannen"_s);
    m_pScannen->setDefault(true);
    m_pSchliessen = new QPushButton(u"Schließen"_s, this);
    m_pSchliessen->setObjectName(u"scanner_schliessen"_s);
    connect(m_pScannen, &QPushButton::clicked, this, [this] { emit Scannen(); });
    connect(m_pSchliessen, &QPushButton::clicked, this, [this] { close(); });

    auto* pKnoepfe = new QHBoxLayout;
    pKnoepfe->addStretch(1);
    pKnoepfe->addWidget(m_pScannen);
    pKnoepfe->addWidget(m_pSchliessen);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pHauptGruppe);
    pLayout->addWidget(pWeitere, 1);
    pLayout->addLayout(pKnoepfe);

    // Comes last because it fills m_pHauptLayout and m_pTabelle and already reads options and
    // values from the device.
    OptionenLaden();
}

CDlgScanner::~CDlgScanner() = default;

void CDlgScanner::SetzeUebertragung(bool bLaeuft)
{
    // The flag is set before the fields are disabled: a text field that loses the focus through
    // this may still emit editingFinished, and Setzen then drops it.
    m_bLaeuft = bLaeuft;
    m_pHaupt->setEnabled(!bLaeuft);
    m_pTabelle->setEnabled(!bLaeuft);
    m_pScannen->setEnabled(!bLaeuft);
}

QWidget* CDlgScanner::OptionFeld(const QString& strName) const
{
    // The search is recursive, so it reaches the form rows and the table cells alike. An option
    // for which no field was built gives null.
    return findChild<QWidget*>(u"opt_"_s + strName);
}

void CDlgScanner::OptionenLaden()
{
    // Cleared at the start, so that a later change can plan the next rebuild.
    m_bNeuGeplant = false;
    m_bLaden = true;
    // removeRow deletes the label and the field along with the row, so pointers obtained from
    // OptionFeld do not survive a rebuild.
    while (m_pHauptLayout->rowCount() > 0)
        m_pHauptLayout->removeRow(0);
    m_pTabelle->setRowCount(0);

    const QList<scanner::Option> optionen = m_quelle.options();
    // The main options in their fixed order, then the rest in the device's order.
    for (const QString& strName : Hauptoptionen()) {
        for (const scanner::Option& option : optionen) {
            // A field holds a single value, so options with another count are left out. A main
            // option skipped here does not turn up in the table either, since the second loop
            // excludes it by name.
            if (option.name != strName || !option.active || !option.settable || option.count != 1)
                continue;
            if (QWidget* pFeld = MachFeld(option))
                m_pHauptLayout->addRow(HauptText(strName), pFeld);
        }
    }
    for (const scanner::Option& option : optionen) {
        if (Hauptoptionen().contains(option.name) || option.type == scanner::Option::Type::Group
            || !option.active || !option.settable || option.count != 1)
            continue;
        QWidget* pFeld = MachFeld(option);
        if (!pFeld)
            continue;
        const int nZeile = m_pTabelle->rowCount();
        m_pTabelle->insertRow(nZeile);
        auto* pTitel = new QTableWidgetItem(option.title.isEmpty() ? option.name : option.title);
        pTitel->setToolTip(option.description);
        pTitel->setFlags(Qt::ItemIsEnabled);
        m_pTabelle->setItem(nZeile, 0, pTitel);
        m_pTabelle->setCellWidget(nZeile, 1, pFeld);
    }
    m_pTabelle->resizeRowsToContents();
    m_bLaden = false;
    // The fields still show their widget defaults up to here; WerteLaden sets m_bLaden again for
    // its own part.
    WerteLaden();
}

// Chooses the widget by type and constraint and connects it to Setzen with the option's index. The
// widget has no parent yet; the form layout or the table takes it over. A Group gives null. The
// signals are connected only after lists and ranges are set, so filling them sends nothing.
QWidget* CDlgScanner::MachFeld(const scanner::Option& option)
{
    using T = scanner::Option::Type;
    using C = scanner::Option::Constraint;
    QWidget* pFeld = nullptr;
    const int nIndex = option.index;
    const bool bFixed = option.type == T::Fixed;
    switch (option.type) {
    case T::Bool: {
        auto* pBox = new QCheckBox;
        connect(pBox, &QCheckBox::toggled, this, [this, nIndex](bool b) { Setzen(nIndex, b); });
        pFeld = pBox;
        break;
    }
    case T::Button: {
        auto* pKnopf = new QPushButton(option.title);
        // A button has no value to pass, so an invalid QVariant goes to the device.
        connect(pKnopf, &QPushButton::clicked, this, [this, nIndex] { Setzen(nIndex, QVariant()); });
        pFeld = pKnopf;
        break;
    }
    case T::String:
        if (option.constraint == C::StringList) {
            auto* pCombo = new QComboBox;
            pCombo->addItems(option.strings);
            connect(pCombo, &QComboBox::currentIndexChanged, this,
                [this, nIndex, pCombo](int) { Setzen(nIndex, pCombo->currentText()); });
            pFeld = pCombo;
        } else {
            auto* pText = new QLineEdit;
            // Sends the finished text on Enter or loss of focus, not every keystroke.
            connect(pText, &QLineEdit::editingFinished, this,
                [this, nIndex, pText] { Setzen(nIndex, pText->text()); });
            pFeld = pText;
        }
        break;
    case T::Int:
    case T::Fixed:
        if (option.constraint == C::WordList) {
            auto* pCombo = new QComboBox;
            // The text is only for display; the number kept as item data is what gets sent and
            // what WerteLaden searches for.
            for (const double w : option.words)
                pCombo->addItem(ZahlText(w, bFixed), w);
            connect(pCombo, &QComboBox::currentIndexChanged, this, [this, nIndex, pCombo, bFixed](int) {
                const double w = pCombo->currentData().toDouble();
                // The item data is a double in both cases, so an Int option is converted back:
                // 300.0 is sent as int 300.
                Setzen(nIndex, bFixed ? QVariant(w) : QVariant(int(std::llround(w))));
            });
            pFeld = pCombo;
        } else if (bFixed) {
            auto* pSpin = new QDoubleSpinBox;
            // A whole step needs no decimals: quant 1 or 5 shows none, while 0.5 or 0 (no step
            // given) shows two.
            const bool bGanz = option.quant >= 1 && std::floor(option.quant) == option.quant;
            pSpin->setDecimals(bGanz ? 0 : 2);
            if (option.constraint == C::Range) {
                pSpin->setRange(option.min, option.max);
                if (option.quant > 0)
                    pSpin->setSingleStep(option.quant);
            } else {
                // Without a range from the device one must still be set, as the spin box would
                // otherwise clamp to its default of 0 to 99.99.
                pSpin->setRange(-32768.0, 32767.0);
            }
            // Without this, typing 300 would set 3, 30 and 300 on the device one after the other.
            pSpin->setKeyboardTracking(false);
            connect(
                pSpin, &QDoubleSpinBox::valueChanged, this, [this, nIndex](double w) { Setzen(nIndex, w); });
            pFeld = pSpin;
        } else {
            auto* pSpin = new QSpinBox;
            if (option.constraint == C::Range) {
                pSpin->setRange(int(option.min), int(option.max));
                // A quant of 0 leaves the spin box at its default step of 1.
                if (option.quant >= 1)
                    pSpin->setSingleStep(int(option.quant));
            } else {
                pSpin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            }
            pSpin->setKeyboardTracking(false);
            connect(pSpin, &QSpinBox::valueChanged, this, [this, nIndex](int w) { Setzen(nIndex, w); });
            pFeld = pSpin;
        }
        break;
    case T::Group:
        break;
    }
    if (pFeld) {
        // OptionFeld and WerteLaden both find the fields by this name prefix; changing it means
        // changing all three places.
        pFeld->setObjectName(u"opt_"_s + option.name);
        pFeld->setProperty(kIndex, nIndex);
        pFeld->setToolTip(option.description);
    }
    return pFeld;
}

void CDlgScanner::Setzen(int nIndex, const QVariant& wert)
{
    // Setting a field in WerteLaden emits the same signals as user input; without this check every
    // value read would be written straight back.
    if (m_bLaden || m_bLaeuft)
        return;
    int nInfo = 0;
    m_quelle.setValue(nIndex, wert, &nInfo);
    if (nInfo & scanner::InfoReloadOptions) {
        // The widget that sent this signal is among those rebuilt: the rebuild waits for the
        // event loop.
        if (!m_bNeuGeplant) {
            // Several changes before the event loop runs share one rebuild. The timer is bound to
            // this, so it does not fire once the window is destroyed.
            m_bNeuGeplant = true;
            QTimer::singleShot(0, this, [this] { OptionenLaden(); });
        }
        // No WerteLaden here, because OptionenLaden ends with it.
        return;
    }
    // Refused or rounded values show what the device holds now.
    WerteLaden();
}

// Reads every field's value afresh, not just the changed one, because setting one option may alter
// others on the device.
void CDlgScanner::WerteLaden()
{
    m_bLaden = true;
    const QList<QWidget*> felder = findChildren<QWidget*>(QRegularExpression(u"^opt_"_s));
    for (QWidget* pFeld : felder) {
        const QVariant vIndex = pFeld->property(kIndex);
        if (!vIndex.isValid())
            continue;
        const QVariant wert = m_quelle.value(vIndex.toInt());
        if (auto* pBox = qobject_cast<QCheckBox*>(pFeld)) {
            pBox->setChecked(wert.toBool());
        } else if (auto* pCombo = qobject_cast<QComboBox*>(pFeld)) {
            // String lists are matched by text, number lists by their item data as double, so an
            // int value of 300 finds the entry 300.0.
            const int n = wert.typeId() == QMetaType::QString ? pCombo->findText(wert.toString())
                                                              : pCombo->findData(wert.toDouble());
            // A value that is not in the list leaves the selection as it was.
            if (n >= 0)
                pCombo->setCurrentIndex(n);
        } else if (auto* pDouble = qobject_cast<QDoubleSpinBox*>(pFeld)) {
            pDouble->setValue(wert.toDouble());
        } else if (auto* pSpin = qobject_cast<QSpinBox*>(pFeld)) {
            pSpin->setValue(wert.toInt());
        } else if (auto* pText = qobject_cast<QLineEdit*>(pFeld)) {
            pText->setText(wert.toString());
        }
    }
    m_bLaden = false;
}

void CDlgScanner::closeEvent(QCloseEvent* pEvent)
{
    // The owner closes the source and deletes this window; the signal goes once.
    if (!m_bGeschlossen) {
        m_bGeschlossen = true;
        emit Schliessen();
    }
    // QDialog::closeEvent is not called, since it would run reject; during a scan that would emit
    // Abbrechen instead of closing.
    pEvent->accept();
}

void CDlgScanner::reject()
{
    // Esc arrives here. QDialog::reject is not called, so that the window goes through close and
    // closeEvent and the owner receives Schliessen.
    if (m_bLaeuft) {
        emit Abbrechen();
        return;
    }
    close();
}
