#pragma once

#include "framework/FinestraRecord.h"

#include <QString>

// "Elenco Fatture Reverse": the lookup of the received reverse-charge
// e-invoices of the journal (DiarioFlussiSDIDettagli rows with XMLReverse),
// opened modally by the invoice editor when it prepares a self-invoice. The
// user confirms a row: an invoice already processed (Elaborato) is refused
// and the list stays open; otherwise its file name goes into
// cNomeFileReverse and the window closes. Closed without a choice,
// cNomeFileReverse stays empty.
class frmFEElencoFattureReverse : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmFEElencoFattureReverse(QWidget *parent = nullptr);
    ~frmFEElencoFattureReverse() override;

    void ElencoSeleziona(bool &lCancelUnload, QString &cEsegueMenu) override;

    // The file name (no folder) of the chosen invoice; "" for none.
    QString cNomeFileReverse;

    // Shows the lookup modally over the owner and returns cNomeFileReverse.
    static QString Scegli(QWidget *proprietario);

signals:
    // The window has been closed (chosen or not).
    void Chiusa();

protected:
    void closeEvent(QCloseEvent *evento) override;
};
