#pragma once

// The register of issued e-invoices offscreen, over an AziendaFE, driven by
// FinestraDiProva: the side page copied beside the program, the catalogue
// open (the send progressives), a stand-in main window loaded first, and the
// window opened on its list (apri) or on a new e-invoice as the invoice
// editor asks for one. The start-up's messages are kept for the test.

#include "support/FinestraDiProva.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

#include "sdi/frmFatturaElettronica.h"

class AziendaFE;
class tqExplorerBar;

class FinestraRegistroFE : public FinestraDiProva<frmFatturaElettronica>
{
public:
    explicit FinestraRegistroFE(AziendaFE &azienda);
    ~FinestraRegistroFE();

    // Opens the window on a new e-invoice of issued invoice idFattura, as the
    // invoice editor's "CreaFE" does: the session values IDFatturaEmessaElettronica
    // and FEApriCreaZip (nModo), AggiungiScheda before the start-up. With
    // lEditore a stand-in window "frmFatturaImmediata" is loaded first (the
    // invoice editor open behind the register).
    frmFatturaElettronica *apriNuova(qint32 idFattura, quint8 nModo = 0, bool lEditore = true);
    // Opens the card of the register row id from the list.
    void apriScheda(qint32 id) { apriRecord(id); }

    // The main window's side standing in.
    AmbienteFinestre &ambiente;
    // The invoice editor's stand-in (loaded by apriNuova with lEditore).
    QWidget editore;
};
