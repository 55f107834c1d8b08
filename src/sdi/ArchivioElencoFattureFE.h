#pragma once

#include "sdi/PagineElencoFattureFE.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// The journal of e-invoice files (DiarioFlussiSDIDettagli with its packages
// DiarioFlussiSDI) on the company connection: its clean-up of duplicate
// rows, one row read for the detail page or the file viewer, the rows of the
// printed list, and the check of a reverse-charge invoice chosen for a
// self-invoice. Throws Errore.
class ArchivioElencoFattureFE
{
public:
    using RigaDiario = PagineElencoFattureFE::RigaDiario;

    explicit ArchivioElencoFattureFE(std::shared_ptr<tqGestioneTabelle::Connessione> c);

    // The clean-up run when the journal window opens, in one transaction:
    // of the rows that carry one file name only the lowest ID stays
    // (EliminaFlussiDoppi); then of a file journalled both unsigned and
    // signed (".p7m" in any case) the unsigned rows go (EliminaFlussiNonFirmati).
    // Returns the number of rows deleted. Nothing is deleted on failure.
    int EliminaDoppi();

    // The journal row of that ID with its package's direction; nullopt when missing.
    std::optional<RigaDiario> Riga(qint32 id);

    // The filter of the printed list: the direction (issued or received),
    // the document dates from dal to al (both included, compared as dates),
    // the counterpart's tax code or VAT number ("" for any).
    struct Filtro
    {
        bool emesse = true;
        QDate dal;
        QDate al;
        QString controparte;
    };
    // The rows of the printed list: by document date, then by the number
    // right-aligned in 19 characters (2, 10, 1/A). Every value bound.
    std::vector<RigaDiario> RigheStampa(const Filtro &f);

    // A reverse-charge row chosen in the lookup.
    struct SceltaReverse
    {
        enum class Esito { NonTrovata, Elaborata, Libera };
        Esito esito = Esito::NonTrovata;
        QString nomeFileXml;
    };
    // The row of that ID among the reverse-charge rows: Elaborata when the
    // self-invoice was made (Elaborato True), Libera otherwise (Null counts
    // as not processed) with its file name, NonTrovata when there is none.
    SceltaReverse SceltaFatturaReverse(qint32 id);

private:
    int EliminaFlussiDoppi();
    int EliminaFlussiNonFirmati();
    // Deletes the newest (nNum - 1) rows named cNome, one by one; the number deleted.
    int EliminaPiuRecenti(const QString &cNome, qint64 nNum);

    std::shared_ptr<tqGestioneTabelle::Connessione> m_c;
};
