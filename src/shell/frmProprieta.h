#pragma once

#include "framework/tqExplorerBarHost.h"

#include <QString>
#include <QWidget>

class QLabel;

// "Proprietà": which program runs and where it works: the version with the
// program file's date, the program folder, the data folder and the company
// in line. The window is covered by its frame, with one input card
// corInput0 and no list: the frame opens the card at once as a new record,
// and SchedaAzzera fills the four values. Nothing can be changed in it.
class frmProprieta : public QWidget, public tqExplorerBarHost
{
    Q_OBJECT

public:
    explicit frmProprieta(QWidget *parent = nullptr);
    ~frmProprieta() override;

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

    tqExplorerBar *tqExplorerBar1() const { return m_frame; }

    // Frame event: the card emptied for a new entry fills the four values.
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;

private:
    QLabel *m_etcLabel[4] = {};
    tqExplorerBar *m_frame = nullptr;
};
