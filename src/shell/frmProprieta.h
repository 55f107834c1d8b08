#pragma once

#include <QDialog>
#include <QString>

// "Proprietà": which program runs and where it works: the version with the
// program file's date, the program folder, the data folder and the company
// in line. It shows values only.
class frmProprieta : public QDialog
{
    Q_OBJECT

public:
    explicit frmProprieta(QWidget *parent = nullptr);

    struct Valori
    {
        QString versione;
        QString programma;
        QString archivi;
        QString azienda;
    };
    // The four values as they are now.
    static Valori ValoriCorrenti();
    // The company row: code, " - " and name as typed; "** NESSUNA DITTA IN LINEA **" without a company.
    static QString TestoAzienda(const QString &codice, const QString &nome);

    // Fills the four values (the card emptied for a new entry).
    void SchedaAzzera();
};
