/*
 * Builds the whole info dialog in its constructor: icon on the left, version above build hint in
 * the middle, OK button on the right. The widgets are children of the dialog and are deleted with
 * it.
 */
#include "helpers/holvenar/HolvenarAboutDlg.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CHolvenarAboutDlg::CHolvenarAboutDlg(QWidget* pParent)
    : QDialog(pParent)
{
    setObjectName(u"dlg_100"_s);
    setWindowTitle(u"Info über Holvenar"_s);
    auto* pSymbol = new QLabel(this);
    pSymbol->setPixmap(QApplication::style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
    auto* pVersion = new QLabel(u"Holvenar Version 1.0.0.3"_s, this);
    m_pHinweis = new QLabel(this);
    m_pHinweis->setObjectName(u"ctl_1004"_s);
    auto* pKnoepfe = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The button box only emits a signal; this connection is what makes OK close the dialog.
    connect(pKnoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* pTexte = new QVBoxLayout;
    pTexte->addWidget(pVersion);
    pTexte->addWidget(m_pHinweis);
    auto* pZeile = new QHBoxLayout;
    pZeile->addWidget(pSymbol, 0, Qt::AlignTop);
    pZeile->addLayout(pTexte, 1);
    pZeile->addWidget(pKnoepfe, 0, Qt::AlignTop);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pZeile);

    // How this program was built, as its about box always told.
    m_strHinweis += u"UNICODE, "_s;
    m_strHinweis += u"Release"_s;
    // The label keeps its own text, so a later change to m_strHinweis shows only after another
    // setText.
    m_pHinweis->setText(m_strHinweis);
}
