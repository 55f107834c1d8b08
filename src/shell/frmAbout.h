#pragma once

#include <QDialog>

class QLabel;

// "Informazioni su Velmorasti": the program's name, edition and version. It
// serves as the start-up splash and as the window of the command
// "Informazioni". It closes at the first click or key press on it, or when
// another window is activated, but never while the main window is disabled.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget *parent = nullptr);

    // "Versione " followed by the version and the program file's date.
    static QString TestoVersione();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    QPixmap m_sfondo;
};
