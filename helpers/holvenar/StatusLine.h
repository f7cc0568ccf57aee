#pragma once
// CStatusLine: the status line at the top of the version-check program's dialog: white, the text
// in one line 3 pixels inside, left-aligned and centred vertically, in a bold font 13 pixels high.
//
// GUI thread only.

#include <QtWidgets/QWidget>

class CStatusLine : public QWidget
{
    Q_OBJECT

public:
    explicit CStatusLine(QWidget* pParent = nullptr);

    /// Shows `strText` and repaints at once.
    void SetText(const QString& strText);
    /// Shows string `nId` of the program's table.
    void SetText(int nId);
    QString Text() const { return m_strText; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QString m_strText;
};
