#pragma once

#include "framework/FinestraRecord.h"

class QTextBrowser;

// "Guida Tasti Funzione": a page explaining the key commands of two
// e-invoice windows that no menu shows (the register of issued e-invoices,
// the list of downloaded packages). The page is written anew into the
// temporary folder each time the card opens.
class frmGuidaTastiFunzione : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmGuidaTastiFunzione(QWidget *parent = nullptr);
    ~frmGuidaTastiFunzione() override;

    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    // The page only shows: no OK, the card closes with "Chiudi".
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;

    // The page file in the temporary folder.
    static QString FilePagina();

private:
    QTextBrowser *www = nullptr;
};
