#pragma once
// CPageDownload: the download page of the version-check program. Reached from "Zum Download ..."
// of the version-test page. This program cannot download yet: the page says so and only closes.
//
// GUI thread only.

#include <QtWidgets/QWidget>

class QPushButton;

class CPageDownload : public QWidget
{
    Q_OBJECT

public:
    explicit CPageDownload(QWidget* pParent);

    /// Shows the page with "Download ist nicht möglich !".
    void Start();

    QPushButton* CancelKnopf() const { return m_pCancel; }

public slots:
    void OnCancel();

private:
    QPushButton* m_pCancel = nullptr;
};
