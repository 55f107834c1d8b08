#pragma once

// A company of the data folder in a temporary directory, with its database
// built by the schema engine and open as the company in line's connection,
// the message box scripted; helpers to write customers, branches and groups.

#include "database/AziendaDiProva.h"
#include "support/MessaggiScriptati.h"

#include <QVariant>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

class AziendaGruppi
{
public:
    AziendaGruppi();
    ~AziendaGruppi();

    AziendaDiProva::CartelleDiProva cartelle;
    MessaggiScriptati messaggi;

    static const QString Codice; // the company's code, its folder under DIT
    QString fileAzienda() const { return cartelle.fileAzienda(Codice); }
    std::shared_ptr<tqGestioneTabelle::Connessione> connessione() const;

    // Copies the side-menu pages of the groups' windows into the program's Menu folder.
    void copiaPagine();

    // Rows; each returns the row's ID.
    qint32 gruppo(const QString &sigla, const QString &descrizione, const QString &note = QString());
    // codGruppo null: no group.
    qint32 cliente(qint64 codice, const QString &ragioneSociale, const QVariant &codGruppo = QVariant(),
                   const QString &partitaIva = QString(), const QString &codiceFiscale = QString());
    void sede(qint32 idRubrica, int tipo, const QString &indirizzo, const QString &cap, const QString &comune,
              const QString &provincia, const QString &telefono = QString(), const QString &fax = QString());

    // Rubrica.CodGruppo of the customer of that code.
    QVariant codGruppo(qint64 codice) const;
    // Every group as "Sigla|Descrizione|Note", by ID.
    QStringList gruppi() const;
};
