#pragma once

// The register of issued e-invoices offscreen, over an AziendaFE: the side
// page copied beside the program, the catalogue open (the send progressives),
// a stand-in main window loaded first, and the window opened on its list or
// on a new e-invoice as the invoice editor asks for one.

#include "support/AmbienteFinestre.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

#include "sdi/frmFatturaElettronica.h"

class AziendaFE;
class tqExplorerBar;

class FinestraRegistroFE
{
public:
    explicit FinestraRegistroFE(AziendaFE &azienda);
    ~FinestraRegistroFE();

    // Opens the window on its list and waits for its start-up.
    frmFatturaElettronica *apri();
    // Opens the window on a new e-invoice of issued invoice idFattura, as the
    // invoice editor's "CreaFE" does: the session values IDFatturaEmessaElettronica
    // and FEApriCreaZip (nModo), AggiungiScheda before the start-up. With
    // lEditore a stand-in window "frmFatturaImmediata" is loaded first (the
    // invoice editor open behind the register).
    frmFatturaElettronica *apriNuova(qint32 idFattura, quint8 nModo = 0, bool lEditore = true);
    // Opens the card of the register row id from the list.
    void apriScheda(qint32 id);

    frmFatturaElettronica *finestra() const { return m_w; }
    tqExplorerBar *frame() const;
    // Follows a side-page link ("#CMD:Modifica", "#CMD:Scheda2" ...).
    void comando(const QString &titolo);

    template <class T> T *controllo(const char *nome) const
    {
        T *c = m_w ? m_w->findChild<T *>(QString::fromLatin1(nome)) : nullptr;
        if (!c)
            qFatal("controllo %s mancante", nome);
        return c;
    }

    AmbienteFinestre ambiente;
    // The invoice editor's stand-in (loaded by apriNuova with lEditore).
    QWidget editore;

private:
    void attendiAvvio();
    AziendaFE &m_a;
    QPointer<frmFatturaElettronica> m_w;
};
