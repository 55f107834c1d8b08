#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Importazione Rubrica Tirpel": writes the names of company 02's customers
// of Tirpel's Windows database (its table TIRVO02) over the names of the
// customers of the same code in the company in line. No command shows it;
// a caller closes the company in line first and reopens it afterwards, the
// window opening the company database itself for the run. Once the checks
// of OK pass, the run goes to its end and the window closes.
class frmImportaRubrica : public QDialog
{
    Q_OBJECT

public:
    explicit frmImportaRubrica(QWidget *proprietario = nullptr);
    ~frmImportaRubrica() override;

    static const QString Titolo;
    static const QString MessaggioSuccesso;

private:
    void Sfoglia();
    void Conferma();
    void ImportaRagioniSociali();

    QLabel *etcLabel0 = nullptr;
    QLineEdit *txtSource = nullptr;
    QPushButton *cmdSfoglia = nullptr;
    QPushButton *cmdButton[2] = {};
    QLabel *etcAttesa = nullptr;
};
