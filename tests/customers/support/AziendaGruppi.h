#pragma once

// The company of a temporary data folder (AziendaDiProva::Azienda) with
// helpers to write customers, branches and groups and to read them back.

#include "support/AziendaDiProva.h"

#include <QVariant>

class AziendaGruppi : public AziendaDiProva::Azienda
{
public:
    // Copies the side-menu pages of the groups' windows into the program's Menu folder.
    void copiaPagine() const;

    // Rows; each returns the row's ID.
    qint32 gruppo(const QString &sigla, const QString &descrizione, const QString &note = QString()) const;
    // codGruppo null: no group.
    qint32 cliente(qint64 codice, const QString &ragioneSociale, const QVariant &codGruppo = QVariant(),
                   const QString &partitaIva = QString(), const QString &codiceFiscale = QString()) const;
    void sede(qint32 idRubrica, int tipo, const QString &indirizzo, const QString &cap, const QString &comune,
              const QString &provincia, const QString &telefono = QString(), const QString &fax = QString()) const;

    // Rubrica.CodGruppo of the customer of that code.
    QVariant codGruppo(qint64 codice) const;
    // Every group as "Sigla|Descrizione|Note", by ID.
    QStringList gruppi() const;
};
