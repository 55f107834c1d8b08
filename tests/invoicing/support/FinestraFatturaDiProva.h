#pragma once

// The invoice editor offscreen on the company of a temporary data folder
// (AziendaDiProva::Azienda): its side-menu page in place, the main window's side standing in and
// the message box scripted. The series is set as the command dispatcher
// sets it for a command key ("FatturaImmediata3"); apri() opens the editor
// as the dispatcher shows it.

#include "database/AziendaDiProva.h"
#include "invoicing/frmFatturaImmediata.h"
#include "support/AmbienteFinestre.h"
#include "support/MessaggiScriptati.h"

#include <QList>
#include <QPointer>

#include <memory>

// The editor that records the commands its handler hears, with the state
// they found (creation mode, the program-wide guard).
class GrigliaRighe;
struct RigaFattura;

class FatturaRegistrata : public frmFatturaImmediata
{
    Q_OBJECT
public:
    struct Comando
    {
        qint32 nTipo;
        QString cComando;
        quint8 nScheda;
        quint8 nModoCreaFE;
        bool lGuardia;
    };
    using frmFatturaImmediata::frmFatturaImmediata;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    QList<Comando> comandi;
};

class FinestraFatturaDiProva : public AziendaDiProva::Azienda
{
public:
    FinestraFatturaDiProva();
    ~FinestraFatturaDiProva();

    // Runs a statement on the company database.
    void esegui(const QString &sql, const QVariantList &valori = {});
    QVariant valore(const QString &sql, const QVariantList &valori = {});

    // The session values that the dispatcher sets for the key.
    void serie(const QString &chiave);
    // The editor shown through the window registry (the dispatcher's way),
    // its start-up run; a second call while it is open asks it again.
    FatturaRegistrata *apri();
    FatturaRegistrata *finestra() const;
    // Follows a side-menu link ("#CMD:Aggiungi").
    void comando(const QString &link);
    // A new document of the "FatturaImmediata" series, opened through the
    // registry and active, with no fund or withholding rates and customer
    // "1" typed; its line grid (nullptr when the editor did not start).
    GrigliaRighe *nuovaFattura();
    // A line as "descrizione|importo|sigla|aliquota|tipo|prestazione|quantità?|quantità|unitario".
    static QString TestoRiga(const RigaFattura &r);

private:
    std::unique_ptr<AmbienteFinestre> m_ambiente;
};
